/*
 * Implements info, upload, download and diff over a TCtlLink. Each opens a TCommThreadLink on the
 * link's thread, returns Connect's status when it is not kCtlOk, and turns an EVkdError into a
 * status through Report. Download and diff load the device file before connecting, so a bad file
 * fails without touching the port; upload and download go through TSameStationLink so that another
 * station answering mid-transfer ends the run. Each prints text or, with --json, one JSON object.
 */
#include "StationCommands.h"

#include <QJsonArray>

#include "CtlLink.h"
#include "CtlProgress.h"
#include "CtlStation.h"
#include "Differences.h"
#include "DownloadRun.h"
#include "StationJson.h"
#include "common/Errors.h"
#include "ops/AccessOps.h"
#include "ops/CommThreadLink.h"
#include "ops/DeviceCompare.h"
#include "ops/SameStation.h"
#include "ops/Upload.h"

namespace {

const QString kOutput = QStringLiteral("-o");

// Zero or below means no reading; e.g. 12.3456 prints "12.35 V".
QString VoltageText(double volts) {
  return volts > 0 ? QString::number(volts, 'f', 2) + QStringLiteral(" V")
                   : QStringLiteral("unknown");
}

// The parameter version byte is printed as a character, not as its number; card lines appear only
// when access is supported.
void PrintInfo(QTextStream& out, const TDevice_VKD27S& device, quint8 paramVer) {
  out << "model: " << PrintableText(device.Model()) << '\n'
      << "hardware version: " << PrintableText(device.HDVersion()) << '\n'
      << "software version: " << PrintableText(device.SoftVersion()) << '\n'
      << "parameter version: " << QChar(paramVer) << '\n'
      << "work voltage: " << VoltageText(device.WorkVoltage()) << '\n'
      << "standby voltage: " << VoltageText(device.StandbyVoltage()) << '\n'
      << "access control: " << (device.HaveAccess() ? "supported" : "not supported") << '\n';
  if (device.HaveAccess()) {
    out << "access cards: " << device.CardCount() << '\n'
        << "master card for adding: " << PrintableText(device.MCard_Add()) << '\n'
        << "master card for deleting: " << PrintableText(device.MCard_Del()) << '\n';
  }
}

}  // namespace

bool CheckUploadArguments(const TCtlOptions& options, QTextStream& err) {
  // Checked before the port is opened, so a missing -o costs no connection.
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
    // Access facts go into the same device, so one print covers both reads.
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
  // CheckArguments has already refused an empty -o for upload.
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
      TSameStationLink same(station);
      UploadAll(same, device, lists, progress.Progress());
      progress.Done();
    }
    // Saved only after a complete upload; a failed upload writes no file.
    device.SaveToFile(file);
  } catch (const EVkdError& e) {
    return Report(e, err);
  }
  if (options.Json) {
    PrintJson(out, UploadJson(device, lists, station.ParamVer()));
  } else {
    out << "uploaded " << PrintableText(device.Model()) << " with " << device.NameList().size()
        << " room table entries to " << file << '\n';
  }
  return kCtlOk;
}

int RunDownloadCommand(TCtlLink& link, const TCtlOptions& options, QTextStream& out,
                       QTextStream& err) {
  TDevice_VKD27S device;
  if (!LoadDeviceFile(options.Args.value(0), device, err)) {
    return kCtlFailure;
  }
  const TDownloadPlan plan(options);
  if (!AcceptLimits(device, plan, err)) {
    return kCtlFailure;
  }
  TCommThreadLink station(link.Thread());
  if (const int status = Connect(link, options, station, err); status != kCtlOk) {
    return status;
  }
  // Checked after Connect because the station's parameter version decides which characters it can
  // hold.
  if (!AcceptLostCharacters(device, plan, station.ParamVer(), err)) {
    return kCtlFailure;
  }
  TDownloadOutcome outcome;
  try {
    TCtlProgress progress(err, QStringLiteral("download"));
    TSameStationLink same(station);
    outcome = RunDownload(same, device, plan, progress.Progress());
    progress.Done();
  } catch (const EVkdError& e) {
    return Report(e, err);
  }
  // Rows are counted only when the room table was part of the plan.
  const int entries = plan.RoomTable ? NamedRows(device) : 0;
  if (options.Json) {
    QJsonObject json{{QStringLiteral("written"), QJsonArray::fromStringList(outcome.Written)},
                     {QStringLiteral("roomTableEntries"), entries}};
    // The differences key appears only when verifying, so an empty array there means checked and
    // equal.
    if (plan.Verify) {
      json.insert(QStringLiteral("differences"), DifferencesJson(outcome.Differences));
    }
    if (!outcome.ReadBackError.isEmpty()) {
      json.insert(QStringLiteral("readBackError"), outcome.ReadBackError);
    }
    PrintJson(out, json);
  } else {
    out << "downloaded "
        << (outcome.Written.isEmpty() ? QStringLiteral("nothing") : outcome.Written.join(", "));
    if (plan.RoomTable) {
      out << " (" << entries << " room table entries)";
    }
    out << '\n';
    if (plan.Verify && outcome.Differences.empty() && outcome.ReadBackError.isEmpty()) {
      out << "verified: the station holds what was written\n";
    }
  }
  // A read-back error takes precedence over differences: it returns 1, not 4.
  if (!outcome.ReadBackError.isEmpty()) {
    err << "vkd27ctl: " << kWrittenNotChecked << outcome.ReadBackError << '\n';
    return kCtlFailure;
  }
  if (!outcome.Differences.empty()) {
    err << "vkd27ctl: the station holds other values than were written:\n";
    PrintDifferences(outcome.Differences, err);
    // Written, but the station holds other values.
    return kCtlDiffers;
  }
  return kCtlOk;
}

int RunDiffCommand(TCtlLink& link, const TCtlOptions& options, QTextStream& out, QTextStream& err) {
  TDevice_VKD27S file;
  if (!LoadDeviceFile(options.Args.value(0), file, err)) {
    return kCtlFailure;
  }
  TCommThreadLink station(link.Thread());
  if (const int status = Connect(link, options, station, err); status != kCtlOk) {
    return status;
  }
  TDevice_VKD27S held;
  TStationLists lists;
  try {
    TCtlProgress progress(err, QStringLiteral("diff"));
    // Read through the plain station link, without the same-station wrapper upload and download
    // use.
    UploadAll(station, held, lists, progress.Progress());
    progress.Done();
  } catch (const EVkdError& e) {
    return Report(e, err);
  }
  const std::vector<TDifference> differences = CompareDevices(file, held);
  if (options.Json) {
    PrintJson(out, {{QStringLiteral("equal"), differences.empty()},
                    {QStringLiteral("differences"), DifferencesJson(differences)}});
  } else if (differences.empty()) {
    out << "the station holds what the file holds\n";
  } else {
    PrintDifferences(differences, out);
  }
  // 4 when they differ, the same status download gives for differences.
  return differences.empty() ? kCtlOk : kCtlDiffers;
}
