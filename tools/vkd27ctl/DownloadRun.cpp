/*
 * Downloads a device file to the station in two phases: every write is built first, then they are
 * sent in plan order (parameters, advanced, tags, room table), with an optional read-back
 * afterwards. TDownloadPlan is set from the command-line flags and also gives the progress length
 * that RunDownload starts with. Before RunDownload, callers use AcceptLimits and
 * AcceptLostCharacters to print what the station would not take and to refuse when nothing may be
 * written.
 */
#include "DownloadRun.h"

#include <QDateTime>
#include <algorithm>

#include "common/CodePage.h"
#include "common/Errors.h"
#include "ops/AdvParams.h"
#include "ops/DeviceLimits.h"
#include "ops/Downloads.h"
#include "ops/LostCharacters.h"
#include "ops/ReadBack.h"
#include "ops/RoomTableOps.h"
#include "protocol/ParamCommands.h"

namespace {

// The --no- flags switch off parts that are written by default; the others switch on optional
// behaviour.
const QString kNoParams = QStringLiteral("--no-params");
const QString kNoTags = QStringLiteral("--no-tags");
const QString kNoRoomTable = QStringLiteral("--no-room-table");
const QString kAdvanced = QStringLiteral("--advanced");
const QString kRightAlign = QStringLiteral("--right-align");
const QString kReplaceUnencodable = QStringLiteral("--replace-unencodable");
const QString kVerify = QStringLiteral("--verify");

// Every write of a plan, built before the first is sent: a value that cannot be encoded
// stops the download while the station is still untouched.
struct TPreparedDownload {
  std::unique_ptr<TBaseDeviceCmd> Params;
  std::unique_ptr<TBaseDeviceCmd> Advanced;
  std::vector<std::unique_ptr<TBaseDeviceCmd>> Tags;
  std::vector<QByteArray> RoomEntries;
};

// Reads the parameter version once and builds every write with it. The advanced values need a read
// from the station first, so this already talks to the station even though it writes nothing; a
// throw from any builder leaves the station unwritten.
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

// Each part sets its progress tip, sends, then steps: once for parameters, once for advanced, and
// once per tag (two). The room table entries step inside SendNameListEntries. A part's name is
// appended only after all of its sends return.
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

// Gives the field under its device-file attribute name (ProjectName is DevProjectName); the final
// empty return covers a value outside the enumeration.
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
  // Tags come first and then room table rows, the same order the download writes them.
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

}  // namespace

// Parts written by default stay on unless their --no- flag is given; advanced, right alignment,
// replacement and verify are off unless asked for.
TDownloadPlan::TDownloadPlan(const TCtlOptions& options)
    : Params(!options.Flags.contains(kNoParams)),
      Advanced(options.Flags.contains(kAdvanced)),
      Tags(!options.Flags.contains(kNoTags)),
      RoomTable(!options.Flags.contains(kNoRoomTable)),
      RightAlign(options.Flags.contains(kRightAlign)),
      ReplaceUnencodable(options.Flags.contains(kReplaceUnencodable)),
      Verify(options.Flags.contains(kVerify)) {}

TCompareScope TDownloadPlan::Scope() const {
  return {.Params = Params, .Advanced = Advanced, .Tags = Tags, .RoomTable = RoomTable};
}

// Example: parameters and tags on, a room table of 5 rows, no advanced and no verify gives 1 + 0 +
// 2 + (1 + 5) = 9 steps. With Verify, the read-back's steps are added, counted from the rows that
// have an owner name.
int TDownloadPlan::Steps(const TDevice_VKD27S& device) const {
  const int rows = static_cast<int>(device.NameList().size());
  const int writes = int(Params) + int(Advanced) + (Tags ? 2 : 0) + (RoomTable ? 1 + rows : 0);
  return writes + (Verify ? ReadBackSteps(Scope(), NamedRows(device)) : 0);
}

// True either when every text fits or when the plan allows replacement; in both cases any list of
// lost texts has already been printed on err.
bool AcceptLostCharacters(const TDevice_VKD27S& device, const TDownloadPlan& plan, quint8 paramVer,
                          QTextStream& err) {
  const auto lost = LostCharacters(device, plan, paramVer);
  if (lost.empty()) {
    return true;
  }
  PrintLostCharacters(lost, err);
  if (!plan.ReplaceUnencodable) {
    err << "vkd27ctl: nothing was written; give " << kReplaceUnencodable
        << " to send them with \"?\" in their place\n";
    return false;
  }
  return true;
}

// Unlike lost characters, limit problems have no override flag: any one of them refuses the
// download.
bool AcceptLimits(const TDevice_VKD27S& device, const TDownloadPlan& plan, QTextStream& err) {
  const auto problems = DeviceLimitProblems(device, plan.Scope());
  if (problems.empty()) {
    return true;
  }
  err << "vkd27ctl: the door station does not take these values of the file:\n";
  for (const TLimitProblem& problem : problems) {
    err << "  " << DescribeLimitProblem(problem) << '\n';
  }
  err << "vkd27ctl: nothing was written\n";
  return false;
}

TDownloadOutcome RunDownload(IDeviceLink& station, const TDevice_VKD27S& device,
                             const TDownloadPlan& plan, TOpProgress& progress) {
  // Building happens before progress.Start, so an encoding failure throws before the progress
  // shows anything and before any write.
  const TPreparedDownload prepared = PrepareDownload(station, device, plan);
  progress.Start(plan.Steps(device));
  TDownloadOutcome outcome;
  outcome.Written = SendDownload(station, prepared, plan, progress);
  if (plan.Verify) {
    // A failed read-back is no failed download: the caller still says what was written.
    try {
      outcome.Differences = VerifyWritten(station, device, plan.Scope(), plan.RightAlign, progress);
    } catch (const EVkdError& e) {
      outcome.ReadBackError = e.Message();
    }
  }
  return outcome;
}

// Counts rows whose OwnerName is not empty; Steps uses this to size the read-back.
int NamedRows(const TDevice_VKD27S& device) {
  return static_cast<int>(
      std::count_if(device.NameList().begin(), device.NameList().end(),
                    [](const auto& row) { return !row->OwnerName().isEmpty(); }));
}
