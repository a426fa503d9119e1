#include "StationCommands.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <algorithm>

#include "CtlLink.h"
#include "CtlProgress.h"
#include "CtlStation.h"
#include "StationJson.h"
#include "common/CodePage.h"
#include "ops/AccessOps.h"
#include "ops/AdvParams.h"
#include "ops/CommThreadLink.h"
#include "ops/DeviceOpError.h"
#include "ops/Downloads.h"
#include "ops/LostCharacters.h"
#include "ops/RoomTableOps.h"
#include "ops/Upload.h"
#include "protocol/ParamCommands.h"

namespace {

const QString kNoParams = QStringLiteral("--no-params");
const QString kNoTags = QStringLiteral("--no-tags");
const QString kNoRoomTable = QStringLiteral("--no-room-table");
const QString kAdvanced = QStringLiteral("--advanced");
const QString kRightAlign = QStringLiteral("--right-align");
const QString kReplaceUnencodable = QStringLiteral("--replace-unencodable");
const QString kOutput = QStringLiteral("-o");

void PrintJson(QTextStream& out, const QJsonObject& object) {
  out << QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Indented));
}

QString VoltageText(double volts) {
  return volts > 0 ? QString::number(volts, 'f', 2) + QStringLiteral(" V")
                   : QStringLiteral("unknown");
}

void PrintInfo(QTextStream& out, const TDevice_VKD27S& device, quint8 paramVer) {
  out << "model: " << device.Model() << '\n'
      << "hardware version: " << device.HDVersion() << '\n'
      << "software version: " << device.SoftVersion() << '\n'
      << "parameter version: " << QChar(paramVer) << '\n'
      << "work voltage: " << VoltageText(device.WorkVoltage()) << '\n'
      << "standby voltage: " << VoltageText(device.StandbyVoltage()) << '\n'
      << "access control: " << (device.HaveAccess() ? "supported" : "not supported") << '\n';
  if (device.HaveAccess()) {
    out << "access cards: " << device.CardCount() << '\n'
        << "master card for adding: " << device.MCard_Add() << '\n'
        << "master card for deleting: " << device.MCard_Del() << '\n';
  }
}

// The writes download makes, in order, as one plan, so the progress knows its length.
struct TDownloadPlan {
  bool Params;
  bool Advanced;
  bool Tags;
  bool RoomTable;
  bool RightAlign;
  bool ReplaceUnencodable;

  explicit TDownloadPlan(const TCtlOptions& options)
      : Params(!options.Flags.contains(kNoParams)),
        Advanced(options.Flags.contains(kAdvanced)),
        Tags(!options.Flags.contains(kNoTags)),
        RoomTable(!options.Flags.contains(kNoRoomTable)),
        RightAlign(options.Flags.contains(kRightAlign)),
        ReplaceUnencodable(options.Flags.contains(kReplaceUnencodable)) {}

  int Steps(const TDevice_VKD27S& device) const {
    return int(Params) + int(Advanced) + (Tags ? 2 : 0) +
           (RoomTable ? 1 + static_cast<int>(device.NameList().size()) : 0);
  }
};

// Every write of a plan, built before the first is sent: a value that cannot be encoded
// stops the download while the station is still untouched.
struct TPreparedDownload {
  std::unique_ptr<TBaseDeviceCmd> Params;
  std::unique_ptr<TBaseDeviceCmd> Advanced;
  std::vector<std::unique_ptr<TBaseDeviceCmd>> Tags;
  std::vector<QByteArray> RoomEntries;
};

TPreparedDownload PrepareDownload(IDeviceLink& station, const TDevice_VKD27S& device,
                                  const TDownloadPlan& plan) {
  TPreparedDownload prepared;
  const quint8 paramVer = station.ParamVer();
  if (plan.Params) {
    prepared.Params = ParamsWrite(device);
  }
  if (plan.Tags) {
    prepared.Tags.push_back(TagWrite(paramVer, ItemType::kProjectName, device.ProjectName()));
    prepared.Tags.push_back(TagWrite(paramVer, ItemType::kDeviceName, device.DeviceName()));
  }
  if (plan.RoomTable) {
    prepared.RoomEntries = BuildNameListEntries(device.NameList(), paramVer, plan.RightAlign);
  }
  if (plan.Advanced) {
    // The file carries only seven of the advanced values; the rest are the station's own.
    TAdvParams params = ReadAdvParams(station);
    TakeFileAdvParams(device, params);
    prepared.Advanced = AdvParamsWrite(paramVer, params, &QDateTime::currentDateTime);
  }
  return prepared;
}

QStringList SendDownload(IDeviceLink& station, const TPreparedDownload& prepared,
                         const TDownloadPlan& plan, TOpProgress& progress) {
  QStringList written;
  if (plan.Params) {
    progress.SetTip({"", "Downloading parameters"});
    SendWrite(station, *prepared.Params);
    written << QStringLiteral("parameters");
    progress.Step();
  }
  if (plan.Advanced) {
    progress.SetTip({"", "Downloading advanced parameters"});
    SendWrite(station, *prepared.Advanced);
    written << QStringLiteral("advanced parameters");
    progress.Step();
  }
  if (plan.Tags) {
    progress.SetTip({"", "Downloading tags"});
    for (const auto& tag : prepared.Tags) {
      SendWrite(station, *tag);
      progress.Step();
    }
    written << QStringLiteral("tags");
  }
  if (plan.RoomTable) {
    progress.SetTip({"", "Downloading room table"});
    SendNameListEntries(station, prepared.RoomEntries, progress);
    written << QStringLiteral("room table");
  }
  return written;
}

const char* FieldName(TLostCharacters::TField field) {
  switch (field) {
    case TLostCharacters::TField::UserCode:
      return "UserCode";
    case TLostCharacters::TField::OwnerName:
      return "OwnerName";
    case TLostCharacters::TField::ProjectName:
      return "DevProjectName";
    case TLostCharacters::TField::DeviceName:
      return "DeviceName";
  }
  return "";
}

// The texts of the plan the station's code page cannot hold in full.
std::vector<TLostCharacters> LostCharacters(const TDevice_VKD27S& device, const TDownloadPlan& plan,
                                            quint8 paramVer) {
  std::vector<TLostCharacters> lost;
  if (plan.Tags) {
    lost = LostTagCharacters(device);
  }
  if (plan.RoomTable) {
    for (TLostCharacters& row : LostRoomTableCharacters(device.NameList(), paramVer)) {
      lost.push_back(std::move(row));
    }
  }
  return lost;
}

void PrintLostCharacters(const std::vector<TLostCharacters>& lost, QTextStream& err) {
  err << "vkd27ctl: the station's code page (" << QString::fromLatin1(CurrentCodePage())
      << ") lacks characters of these texts:\n";
  for (const TLostCharacters& text : lost) {
    err << "  ";
    if (text.Row > 0) {
      err << "room table row " << text.Row << ' ';
    }
    err << FieldName(text.Field) << " \"" << text.Text << "\": " << text.Missing << '\n';
  }
}

int NamedRows(const TDevice_VKD27S& device) {
  return static_cast<int>(
      std::count_if(device.NameList().begin(), device.NameList().end(),
                    [](const auto& row) { return !row->OwnerName().isEmpty(); }));
}

}  // namespace

bool CheckUploadArguments(const TCtlOptions& options, QTextStream& err) {
  if (options.Values.value(kOutput).isEmpty()) {
    err << "vkd27ctl: upload needs the device file to write: -o FILE.ddx\n";
    return false;
  }
  return true;
}

int RunInfoCommand(TCtlLink& link, const TCtlOptions& options, QTextStream& out, QTextStream& err) {
  TCommThreadLink station(link.Thread());
  if (const int status = Connect(link, options, station, err); status != kCtlOk) {
    return status;
  }
  TDevice_VKD27S device;
  try {
    ReadDeviceInfo(station, device);
    UploadAccessInfo(station, device);
  } catch (const EVkdError& e) {
    return Report(e, err);
  }
  if (options.Json) {
    PrintJson(out, StationInfoJson(device, station.ParamVer()));
  } else {
    PrintInfo(out, device, station.ParamVer());
  }
  return kCtlOk;
}

int RunUploadCommand(TCtlLink& link, const TCtlOptions& options, QTextStream& out,
                     QTextStream& err) {
  const QString file = options.Values.value(kOutput);
  TCommThreadLink station(link.Thread());
  if (const int status = Connect(link, options, station, err); status != kCtlOk) {
    return status;
  }
  TDevice_VKD27S device;
  TStationLists lists;
  try {
    {
      TCtlProgress progress(err, QStringLiteral("upload"));
      UploadAll(station, device, lists, progress.Progress());
      progress.Done();
    }
    device.SaveToFile(file);
  } catch (const EVkdError& e) {
    return Report(e, err);
  }
  if (options.Json) {
    PrintJson(out, UploadJson(device, lists, station.ParamVer()));
  } else {
    out << "uploaded " << device.Model() << " with " << device.NameList().size()
        << " room table entries to " << file << '\n';
  }
  return kCtlOk;
}

int RunDownloadCommand(TCtlLink& link, const TCtlOptions& options, QTextStream& out,
                       QTextStream& err) {
  const QString file = options.Args.value(0);
  TDevice_VKD27S device;
  try {
    if (!device.LoadFromFile(file)) {
      err << "vkd27ctl: no such file: " << file << '\n';
      return kCtlFailure;
    }
  } catch (const EVkdError& e) {
    err << "vkd27ctl: " << file << ": " << e.Message() << '\n';
    return kCtlFailure;
  }
  TCommThreadLink station(link.Thread());
  if (const int status = Connect(link, options, station, err); status != kCtlOk) {
    return status;
  }
  const TDownloadPlan plan(options);
  if (const auto lost = LostCharacters(device, plan, station.ParamVer()); !lost.empty()) {
    PrintLostCharacters(lost, err);
    if (!plan.ReplaceUnencodable) {
      err << "vkd27ctl: nothing was written; give " << kReplaceUnencodable
          << " to send them with \"?\" in their place\n";
      return kCtlFailure;
    }
  }
  QStringList written;
  try {
    const TPreparedDownload prepared = PrepareDownload(station, device, plan);
    TCtlProgress progress(err, QStringLiteral("download"));
    progress.Progress().Start(plan.Steps(device));
    written = SendDownload(station, prepared, plan, progress.Progress());
    progress.Done();
  } catch (const EVkdError& e) {
    return Report(e, err);
  }
  const int entries = plan.RoomTable ? NamedRows(device) : 0;
  if (options.Json) {
    PrintJson(out, {{QStringLiteral("written"), QJsonArray::fromStringList(written)},
                    {QStringLiteral("roomTableEntries"), entries}});
  } else {
    out << "downloaded " << (written.isEmpty() ? QStringLiteral("nothing") : written.join(", "));
    if (plan.RoomTable) {
      out << " (" << entries << " room table entries)";
    }
    out << '\n';
  }
  return kCtlOk;
}
