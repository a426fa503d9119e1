/*
 * Runs the provision command: it checks --count, loads the device file and any card list once,
 * then waits for stations connected one after another on the same port. WaitForStation polls for a
 * model reply until one arrives or Ctrl-C sets gStopRequested. ProvisionStation writes and
 * verifies the station through a TSameStationLink, and the loop prints one result line per
 * station, forgets the model and waits for that station to unlink before the next. TInterruptGuard
 * swaps the SIGINT handling for the loop's lifetime and restores the former handling when the
 * function returns.
 */
#include "ProvisionCommand.h"

#include <QThread>
#include <atomic>
#include <csignal>
#include <optional>

#include "CtlLink.h"
#include "CtlProgress.h"
#include "CtlStation.h"
#include "Differences.h"
#include "DownloadRun.h"
#include "common/Errors.h"
#include "ops/CardBackup.h"
#include "ops/CardOps.h"
#include "ops/CommThreadLink.h"
#include "ops/DeviceCompare.h"
#include "ops/SameStation.h"
#include "ops/Upload.h"

namespace {

// Milliseconds given to WaitForPort before any station is awaited.
constexpr int kPortWaitMs = 1000;
// Poll interval of both waits below; it also bounds how late a Ctrl-C is noticed, since each loop
// rechecks gStopRequested once per poll.
constexpr int kPollMs = 100;
// Time WaitLinked gets after a model reply before the station is reported as not a VKD27S.
constexpr int kLinkedWaitMs = 500;

// What every station gets.
struct TProvisionWork {
  // Loaded once and written unchanged to every station.
  TDevice_VKD27S File;
  // Built from the options with Verify forced on, so every station is read back.
  TDownloadPlan Plan;
  std::optional<TCardList> Cards;  // with --cards
};

// Set by Ctrl-C: the station being written is finished, then the loop ends.
std::atomic<bool> gStopRequested{false};
// The flag is written from a signal handler, where only a lock-free atomic may be touched.
static_assert(std::atomic<bool>::is_always_lock_free);

// C linkage because sigaction takes a plain C function pointer; it does nothing but store the
// flag.
extern "C" void OnProvisionInterrupt(int) {
  gStopRequested = true;
}

// Ctrl-C while provisioning ends the loop instead of the program, so that no station is
// left half written; the former handling comes back at the end.
class TInterruptGuard {
 public:
  // Clears a stop left by an earlier guard, then installs the handler with an empty mask and
  // zeroed flags, saving the old action in FFormer.
  TInterruptGuard() {
    gStopRequested = false;
    struct sigaction action {};
    action.sa_handler = OnProvisionInterrupt;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, &FFormer);
  }
  // Puts back whatever SIGINT action was in place before construction.
  ~TInterruptGuard() { sigaction(SIGINT, &FFormer, nullptr); }
  // A copy would restore the saved action a second time in its own destructor.
  TInterruptGuard(const TInterruptGuard&) = delete;
  TInterruptGuard& operator=(const TInterruptGuard&) = delete;

 private:
  struct sigaction FFormer {};
};

// The next station's model reply, or none after Ctrl-C.
TModelReply WaitForStation(TCtlLink& link) {
  // Each WaitForModel call blocks at most kPollMs, so the stop flag is rechecked about ten times a
  // second.
  while (!gStopRequested) {
    if (TModelReply model = link.WaitForModel(kPollMs)) {
      return model;
    }
  }
  // A null reply tells the caller the loop was stopped.
  return nullptr;
}

// Returns once the written station leaves the link or Ctrl-C is pressed, so the next wait is for a
// newly connected station.
void WaitForDisconnect(TCtlLink& link) {
  while (!gStopRequested && link.Thread().DeviceLinked()) {
    QThread::msleep(kPollMs);
  }
}

// The serial number when the station reports one, otherwise its hardware and software
// versions.
QString Identity(const TDevice_VKD27S& device) {
  // Trimmed first, so a serial of blanks falls back to versions; e.g. an empty serial, hardware
  // "H2 " and software " S5" give "H2 S5".
  if (!device.Serial().trimmed().isEmpty()) {
    return device.Serial().trimmed();
  }
  return QStringLiteral("%1 %2").arg(device.HDVersion().trimmed(), device.SoftVersion().trimmed());
}

// Replaces the station's cards by the list, with the automatic backup of those it held,
// and reads them back; the differences.
std::vector<TDifference> WriteCards(IDeviceLink& station, const TCardList& cards,
                                    const QString& model, int n, QTextStream& err) {
  TCtlProgress progress(err, QStringLiteral("station %1 cards").arg(n));
  RestoreCardList(station, cards, CardBackupFolder(), model, progress.Progress());
  progress.Done();
  // The read-back runs with a silent progress, so err shows only the writing step.
  TOpProgress quiet;
  const std::optional<TCardStore> held = UploadCardList(station, quiet);
  // When nothing could be read back, the list is compared with an empty one, so every written card
  // shows as a difference instead of the station passing.
  return held ? CompareCardLists(cards, held->Cards) : CompareCardLists(cards, TCardList());
}

// Writes and verifies the linked station; the end of its line: "done" or what failed.
QString ProvisionStation(TCommThreadLink& link, const TProvisionWork& work, int n,
                         QString& identity, QTextStream& err) {
  const TDevice_VKD27S& file = work.File;
  const TDownloadPlan& plan = work.Plan;
  // One station from its identity to its cards: another that answers meanwhile ends it.
  TSameStationLink station(link);
  // Errors from reading, writing or the same-station check arrive as EVkdError and end as a failed
  // line, not as the end of the loop.
  try {
    TDevice_VKD27S info;
    ReadDeviceInfo(station, info);
    // Set before writing, so the result line names the station even when a later step fails.
    identity = Identity(info);
    // Checked before writing, so a refused station is left untouched.
    if (!AcceptLostCharacters(file, plan, station.ParamVer(), err)) {
      return QStringLiteral("failed: texts the station's code page cannot hold, nothing written");
    }
    TDownloadOutcome outcome;
    {
      TCtlProgress progress(err, QStringLiteral("station %1").arg(n));
      outcome = RunDownload(station, file, plan, progress.Progress());
      progress.Done();
    }
    // Written but not read back, so unverified; no cards are written then.
    if (!outcome.ReadBackError.isEmpty()) {
      return QStringLiteral("failed: ") + kWrittenNotChecked + outcome.ReadBackError;
    }
    // Cards are written only when the parameters matched, so a station with differences keeps its
    // old cards.
    if (outcome.Differences.empty() && work.Cards) {
      outcome.Differences = WriteCards(station, *work.Cards, info.Model(), n, err);
    }
    if (!outcome.Differences.empty()) {
      err << "vkd27ctl: station " << n << " holds other values than were written:\n";
      PrintDifferences(outcome.Differences, err);
      // The count is of parameter differences or, when cards were written, of card differences
      // only.
      return QStringLiteral("failed: %1 values not kept").arg(outcome.Differences.size());
    }
  } catch (const EVkdError& e) {
    return QStringLiteral("failed: ") + e.Message();
  }
  return QStringLiteral("done");
}

}  // namespace

int RunProvisionCommand(TCtlLink& link, const TCtlOptions& options, QTextStream& out,
                        QTextStream& err) {
  // 0 means no limit: the loop runs until Ctrl-C.
  int count = 0;
  if (options.Values.contains(QStringLiteral("--count"))) {
    bool ok = false;
    count = options.Values.value(QStringLiteral("--count")).toInt(&ok);
    // E.g. "--count 0", "-2" or "abc" is refused with the usage status before any file is read.
    if (!ok || count < 1) {
      err << "vkd27ctl: --count needs a number of stations from 1\n";
      return kCtlUsage;
    }
  }
  TProvisionWork work{{}, TDownloadPlan(options), std::nullopt};
  work.Plan.Verify = true;
  // Loaded and checked before any waiting, so a bad file fails without a station being touched.
  if (!LoadDeviceFile(options.Args.value(0), work.File, err) ||
      !AcceptLimits(work.File, work.Plan, err)) {
    return kCtlFailure;
  }
  if (const QString cards = options.Values.value(QStringLiteral("--cards")); !cards.isEmpty()) {
    try {
      QString add, del;
      work.Cards = TDevice_VKD27S::LoadCardList(cards, add, del);
    } catch (const EVkdError& e) {
      err << "vkd27ctl: " << cards << ": " << e.Message() << '\n';
      return kCtlFailure;
    }
  }
  QString reason;
  if (!link.WaitForPort(kPortWaitMs, &reason)) {
    err << "vkd27ctl: " << reason << '\n';
    return kCtlFailure;
  }
  // Installed only after every check, so Ctrl-C during the earlier steps still ends the program as
  // before.
  const TInterruptGuard interrupt;
  TCommThreadLink station(link.Thread());
  err << "vkd27ctl: waiting for a station on " << options.Port << " (Ctrl-C to stop)\n";
  err.flush();
  int done = 0;
  int n = 0;
  while (count == 0 || n < count) {
    const TModelReply model = WaitForStation(link);
    if (!model) {
      break;
    }
    ++n;
    QString identity = QStringLiteral("unknown");
    // A model reply without a link in time still takes a station number and counts as a failure.
    const QString result = WaitLinked(station, kLinkedWaitMs)
                               ? ProvisionStation(station, work, n, identity, err)
                               : QStringLiteral("failed: not a VKD27S");
    // E.g. with --count 3 and the second station failing, done ends at 2 and the status is
    // failure.
    done += result == QLatin1String("done") ? 1 : 0;
    out << "station " << n << ": " << model->Modal().trimmed() << ", " << identity << ", " << result
        << '\n';
    out.flush();
    // Drops the reply just used, so WaitForStation needs a fresh one.
    link.ForgetModel();
    // After the last counted station no disconnect prompt is shown.
    if (count > 0 && n >= count) {
      break;
    }
    err << "vkd27ctl: disconnect station " << n << " and connect the next one\n";
    err.flush();
    WaitForDisconnect(link);
  }
  // Ctrl-C before any station gives "0 of 0" and success, since done equals n.
  out << done << " of " << n << " stations written\n";
  return done == n ? kCtlOk : kCtlFailure;
}
