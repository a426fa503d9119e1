/*
 * Runs the check and trace commands against the door station through a TCommThreadLink on the
 * link's thread. CheckBusArguments validates the numeric options before anything is opened, so the
 * run functions dereference IntValue's result without testing it. check walks a user code range
 * through RunIndoorChecks and prints a table row for each result as it arrives, or collects the
 * results into one JSON document. trace starts tracing, then prints batches of records until a
 * deadline, an interrupt or a failed write, and then asks the station to stop. The signal handler
 * and the trace loop share only the process-wide gInterrupted flag.
 */
#include "BusCommands.h"

#include <QDeadlineTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QThread>
#include <atomic>
#include <csignal>

#include "CtlLink.h"
#include "CtlStation.h"
#include "StationCommands.h"
#include "common/Errors.h"
#include "ops/BusTrace.h"
#include "ops/CommThreadLink.h"
#include "ops/IndoorCheck.h"
#include "protocol/DiagCommands.h"

namespace {

const QString kFrom = QStringLiteral("--from");
const QString kTo = QStringLiteral("--to");
const QString kDiagnose = QStringLiteral("--diagnose");
const QString kSeconds = QStringLiteral("--seconds");
// Upper end of the check range when --to is absent, so a plain check covers user codes
// kFirstUserCode to 8.
constexpr int kDefaultTo = 8;
constexpr int kPollMs = 50;

// An absent option yields fallback without the range test; a present one must parse and lie in
// [min, max]. "--to 40" with max 32 gives nullopt, and so does "--to abc". trace relies on this:
// with no --seconds it gets 0, below the minimum of 1.
std::optional<int> IntValue(const TCtlOptions& options, const QString& name, int fallback, int min,
                            int max) {
  if (!options.Values.contains(name)) {
    return fallback;
  }
  bool ok = false;
  const int value = options.Values.value(name).toInt(&ok);
  return ok && value >= min && value <= max ? std::optional<int>(value) : std::nullopt;
}

// Any state other than the two known ones prints as "error".
const char* StateName(int state) {
  switch (state) {
    case kIndoorOnline:
      return "online";
    case kIndoorOffline:
      return "offline";
    default:
      return "error";
  }
}

QString VoltageCell(const std::optional<double>& volts) {
  // Two decimals, so 11.8 gives "11.80 V"; an unknown value prints "-".
  return volts ? QString::number(*volts, 'f', 2) + QStringLiteral(" V") : QStringLiteral("-");
}

QJsonObject ResultJson(const TIndoorResult& r) {
  QJsonObject o{{QStringLiteral("userCode"), r.UserCode},
                {QStringLiteral("busAddress"), BusAddressOf(r.UserCode)},
                {QStringLiteral("state"), QLatin1String(StateName(r.State))}};
  // The voltages are written only when both are known, so a JSON reader sees either both keys or
  // neither.
  if (r.WorkVoltage && r.StandbyVoltage) {
    o.insert(QStringLiteral("workVoltage"), *r.WorkVoltage);
    o.insert(QStringLiteral("standbyVoltage"), *r.StandbyVoltage);
  }
  return o;
}

// Ctrl-C and a terminating signal end the trace; a reader that goes away shows as a failed
// write instead of killing the program, so the station is still told to stop.
std::atomic<bool> gInterrupted{false};

extern "C" void OnInterrupt(int) {
  // The handler does nothing but set the flag; the trace loop reads it between polls.
  gInterrupted = true;
}

// Installs the handlers for the lifetime of the object and restores the saved actions when it is
// destroyed. Copying is deleted because each copy would restore the saved actions again.
class TInterruptWatch {
 public:
  TInterruptWatch() {
    // Clears the flag so that an interrupt left over from an earlier trace does not end this one
    // at once.
    gInterrupted = false;
    struct sigaction action {};
    action.sa_handler = OnInterrupt;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, &FOldInt);
    sigaction(SIGTERM, &action, &FOldTerm);
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    // With SIGPIPE ignored, writing to a closed pipe makes the stream fail, and the loop then
    // stops the trace.
    sigaction(SIGPIPE, &ignore, &FOldPipe);
  }
  ~TInterruptWatch() {
    sigaction(SIGINT, &FOldInt, nullptr);
    sigaction(SIGTERM, &FOldTerm, nullptr);
    sigaction(SIGPIPE, &FOldPipe, nullptr);
  }
  TInterruptWatch(const TInterruptWatch&) = delete;
  TInterruptWatch& operator=(const TInterruptWatch&) = delete;

 private:
  struct sigaction FOldInt {};
  struct sigaction FOldTerm {};
  struct sigaction FOldPipe {};
};

// Prints the records; false once the output cannot be written any more.
bool PrintRecords(const TTraceItems& records, bool json, QTextStream& out) {
  for (const auto& r : records) {
    const QString time = r->CmdTime().toString(QStringLiteral("HH:mm:ss.zzz"));
    if (json) {
      const QJsonObject o{{QStringLiteral("time"), time},
                          {QStringLiteral("status"), r->TransSucc()},
                          {QStringLiteral("success"), TraceTransferSucceeded(*r)},
                          {QStringLiteral("source"), r->SrcAddr()},
                          {QStringLiteral("destination"), r->DestAddr()},
                          {QStringLiteral("code"), r->TransCode()},
                          {QStringLiteral("data"), r->TransData()}};
      // Compact output puts exactly one JSON object on each line.
      out << QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact)) << '\n';
    } else {
      // "Test" is padded to the width of "Success", so the address columns line up.
      out << time << "  " << (TraceTransferSucceeded(*r) ? "Success" : "Test   ") << "  "
          << r->SrcAddr() << " -> " << r->DestAddr() << "  " << r->TransCode() << "  "
          << r->TransData() << '\n';
    }
  }
  // The status is read after the flush, so a write that fails in this batch is noticed in this
  // same call.
  out.flush();
  return out.status() == QTextStream::Ok;
}

}  // namespace

// Only check and trace have options to test; every other command passes.
bool CheckBusArguments(const TCtlOptions& options, QTextStream& err) {
  if (options.Command == QLatin1String("check")) {
    if (!IntValue(options, kFrom, kFirstUserCode, kFirstUserCode, kLastUserCode) ||
        !IntValue(options, kTo, kDefaultTo, kFirstUserCode, kLastUserCode)) {
      err << "vkd27ctl: --from and --to take a user code from 1 to 32\n";
      return false;
    }
    // Both dereferences are valid because the test above returned early on nullopt. For example,
    // --from 5 --to 3 is refused here.
    if (*IntValue(options, kFrom, kFirstUserCode, kFirstUserCode, kLastUserCode) >
        *IntValue(options, kTo, kDefaultTo, kFirstUserCode, kLastUserCode)) {
      err << "vkd27ctl: --from must not be above --to\n";
      return false;
    }
  } else if (options.Command == QLatin1String("trace")) {
    // The fallback 0 passes because an absent option skips the range test.
    if (!IntValue(options, kSeconds, 0, 1, 24 * 3600)) {
      err << "vkd27ctl: --seconds takes a number of seconds from 1 to 86400\n";
      return false;
    }
  }
  return true;
}

int RunCheckCommand(TCtlLink& link, const TCtlOptions& options, QTextStream& out,
                    QTextStream& err) {
  TCommThreadLink station(link.Thread());
  // A failed connection returns Connect's status unchanged.
  if (const int status = Connect(link, options, station, err); status != kCtlOk) {
    return status;
  }
  // Relies on CheckBusArguments having accepted these values.
  const int from = *IntValue(options, kFrom, kFirstUserCode, kFirstUserCode, kLastUserCode);
  const int to = *IntValue(options, kTo, kDefaultTo, kFirstUserCode, kLastUserCode);
  const bool diagnose = options.Flags.contains(kDiagnose);
  if (!options.Json) {
    // The header is printed before the scan, so rows stream under it. JSON is printed only at the
    // end.
    out << (diagnose ? "user code  state    work voltage  standby voltage\n"
                     : "user code  state\n");
    out.flush();
  }
  QJsonArray stations;
  TOpProgress progress;
  try {
    RunIndoorChecks(
        station, diagnose ? TIndoorCheckKind::Diagnose : TIndoorCheckKind::Online, from, to,
        [&](const TIndoorResult& r) {
          // In JSON the results are only collected, so the output stays a single document.
          if (options.Json) {
            stations.append(ResultJson(r));
            return;
          }
          // The widths 11, 9 and 14 match the header columns "user code  ", "state    " and "work
          // voltage  ".
          out << UserCodeText(r.UserCode).leftJustified(11)
              << QString::fromLatin1(StateName(r.State)).leftJustified(9);
          if (diagnose) {
            out << VoltageCell(r.WorkVoltage).leftJustified(14) << VoltageCell(r.StandbyVoltage);
          }
          out << '\n';
          // Flushing each row shows every station as soon as it answers.
          out.flush();
        },
        progress);
  } catch (const EVkdError& e) {
    return Report(e, err);  // the door station stopped answering: a link failure
  }
  if (options.Json) {
    out << QString::fromUtf8(
        QJsonDocument(QJsonObject{{QStringLiteral("stations"), stations}}).toJson());
  }
  return kCtlOk;
}

int RunTraceCommand(TCtlLink& link, const TCtlOptions& options, QTextStream& out,
                    QTextStream& err) {
  TCommThreadLink station(link.Thread());
  if (const int status = Connect(link, options, station, err); status != kCtlOk) {
    return status;
  }
  // The watch is installed only after connecting, so Ctrl-C while connecting keeps its default
  // effect. It restores the old handlers on return, after StopTrace.
  const TInterruptWatch watch;
  const int seconds = *IntValue(options, kSeconds, 0, 1, 24 * 3600);
  // --seconds 90 gives a 90000 ms deadline; the 0 of an absent option means no deadline.
  const QDeadlineTimer deadline = seconds > 0 ? QDeadlineTimer(qint64(seconds) * 1000)
                                              : QDeadlineTimer(QDeadlineTimer::Forever);
  StartTrace(station);
  bool writable = true;
  while (writable && !gInterrupted && !deadline.hasExpired()) {
    QThread::msleep(kPollMs);
    // Once a write fails, writable stays false and later records are no longer printed.
    writable = PrintRecords(station.TakeTraceItems(), options.Json, out);
  }
  // Every way out of the loop reaches this call, so the station is told to stop. Records still
  // pending are printed only while the output works.
  const TTraceStop stop = StopTrace(station);
  if (writable) {
    PrintRecords(stop.Rest, options.Json, out);
  }
  // An unacknowledged stop makes the command fail even though the trace output was complete.
  if (!stop.Acknowledged) {
    err << "vkd27ctl: the station did not acknowledge the end of the trace; it may still be "
           "tracing\n";
    return kCtlFailure;
  }
  return kCtlOk;
}
