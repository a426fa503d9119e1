#include "StationCommands.h"

#include <QDeadlineTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QThread>
#include <algorithm>

#include "CtlLink.h"
#include "CtlProgress.h"
#include "StationJson.h"
#include "ops/AccessOps.h"
#include "ops/AdvParams.h"
#include "ops/CommThreadLink.h"
#include "ops/DeviceOpError.h"
#include "ops/Downloads.h"
#include "ops/RoomTableOps.h"
#include "ops/Upload.h"

namespace {

constexpr int kPortWaitMs = 1000;
constexpr int kModelWaitMs = 3000;
constexpr int kLinkedWaitMs = 500;

const QString kNoParams = QStringLiteral("--no-params");
const QString kNoTags = QStringLiteral("--no-tags");
const QString kNoRoomTable = QStringLiteral("--no-room-table");
const QString kAdvanced = QStringLiteral("--advanced");
const QString kRightAlign = QStringLiteral("--right-align");
const QString kOutput = QStringLiteral("-o");

// The exit status and message of an operation that stopped.
int Report(const EVkdError& error, QTextStream& err) {
  err << "vkd27ctl: " << error.Message() << '\n';
  const auto* stop = dynamic_cast<const EDeviceOpError*>(&error);
  return stop != nullptr && stop->Cause() == EDeviceOpError::TCause::Link ? kCtlNoStation
                                                                          : kCtlFailure;
}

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

  explicit TDownloadPlan(const TCtlOptions& options)
      : Params(!options.Flags.contains(kNoParams)),
        Advanced(options.Flags.contains(kAdvanced)),
        Tags(!options.Flags.contains(kNoTags)),
        RoomTable(!options.Flags.contains(kNoRoomTable)),
        RightAlign(options.Flags.contains(kRightAlign)) {}

  int Steps(const TDevice_VKD27S& device) const {
    return int(Params) + int(Advanced) + (Tags ? 2 : 0) +
           (RoomTable ? 1 + static_cast<int>(device.NameList().size()) : 0);
  }
};

// The station's advanced parameters with the seven a device file carries taken from it.
void DownloadFileAdvParams(IDeviceLink& station, const TDevice_VKD27S& file) {
  TAdvParams params = ReadAdvParams(station);
  TakeFileAdvParams(file, params);
  DownloadAdvParams(station, params);
}

QStringList RunDownload(IDeviceLink& station, const TDevice_VKD27S& device,
                        const TDownloadPlan& plan, TOpProgress& progress) {
  QStringList written;
  progress.Start(plan.Steps(device));
  if (plan.Params) {
    progress.SetTip({"", "Downloading parameters"});
    DownloadParams(station, device);
    written << QStringLiteral("parameters");
    progress.Step();
  }
  if (plan.Advanced) {
    progress.SetTip({"", "Downloading advanced parameters"});
    DownloadFileAdvParams(station, device);
    written << QStringLiteral("advanced parameters");
    progress.Step();
  }
  if (plan.Tags) {
    progress.SetTip({"", "Downloading tags"});
    DownloadProjectName(station, device);
    progress.Step();
    DownloadDeviceName(station, device);
    written << QStringLiteral("tags");
    progress.Step();
  }
  if (plan.RoomTable) {
    progress.SetTip({"", "Downloading room table"});
    DownloadNameList(station, device, plan.RightAlign, progress);
    written << QStringLiteral("room table");
  }
  return written;
}

int NamedRows(const TDevice_VKD27S& device) {
  return static_cast<int>(
      std::count_if(device.NameList().begin(), device.NameList().end(),
                    [](const auto& row) { return !row->OwnerName().isEmpty(); }));
}

}  // namespace

int Connect(TCtlLink& link, const TCtlOptions& options, const TCommThreadLink& station,
            QTextStream& err) {
  QString reason;
  if (!link.WaitForPort(kPortWaitMs, &reason)) {
    err << "vkd27ctl: " << reason << '\n';
    return kCtlFailure;
  }
  const TModelReply model = link.WaitForModel(kModelWaitMs);
  if (!model) {
    err << "vkd27ctl: no station answered on " << options.Port << '\n';
    return kCtlNoStation;
  }
  const QDeadlineTimer deadline(kLinkedWaitMs);
  while (!station.Linked() && !deadline.hasExpired()) {
    QThread::msleep(2);
  }
  if (!station.Linked()) {
    err << "vkd27ctl: the station on " << options.Port << " reports the model '" << model->Modal()
        << "', not a VKD27S\n";
    return kCtlFailure;
  }
  return kCtlOk;
}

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
  QStringList written;
  try {
    TCtlProgress progress(err, QStringLiteral("download"));
    written = RunDownload(station, device, plan, progress.Progress());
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
