// vkd27-sim: a door station on a pseudo-terminal (or a serial device) for trying the
// configuration tools without hardware. Prints the path to open as its first line.
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QTextStream>
#include <QTimer>
#include <csignal>
#include <set>
#include <thread>

#include "DoorStationSim.h"
#include "protocol/RoomTableCommands.h"

namespace {

// How long the line stays closed while one station is swapped for another.
constexpr int kSwapAwayMs = 500;

// Gives the fallback when the option is absent or not a whole number, so --cards=abc counts as 0.
struct TIntOption {
  QCommandLineOption Option;
  int Value(const QCommandLineParser& parser, int fallback) const {
    bool ok = false;
    const int v = parser.value(Option).toInt(&ok);
    return ok ? v : fallback;
  }
};

// Ends the event loop on SIGINT or SIGTERM; signals are taken synchronously on a thread
// of their own, so nothing runs in a signal handler.
void WatchSignals(QCoreApplication& app) {
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGINT);
  sigaddset(&set, SIGTERM);
  // Blocking the signals here, before the watcher thread is created, means that thread inherits
  // the mask, and the two signals then reach only sigwait.
  pthread_sigmask(SIG_BLOCK, &set, nullptr);
  // The set is copied into the thread; quit is queued so that it runs on the application's thread.
  std::thread watcher([set, &app] {
    int signal = 0;
    // Waits for one signal only; the thread ends after it.
    sigwait(&set, &signal);
    QMetaObject::invokeMethod(&app, &QCoreApplication::quit, Qt::QueuedConnection);
  });
  watcher.detach();
}

// "1-8,12" as the set of bus user codes it names; false for anything else.
bool ParseCodes(const QString& text, std::set<int>& codes) {
  // Empty parts are skipped, so an empty text yields true and leaves codes untouched.
  for (const QString& part : text.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
    // A single number such as "12" gives one element, which is read as both first and last.
    const QStringList ends = part.split(QLatin1Char('-'));
    bool okFirst = false, okLast = false;
    const int first = ends.first().trimmed().toInt(&okFirst);
    const int last = ends.last().trimmed().toInt(&okLast);
    // Rejects "1-2-3", "0", "33" and "8-1"; parts inserted before the bad one stay in codes.
    if (ends.size() > 2 || !okFirst || !okLast || first < 1 || last > TSimStation::kIndoorCount ||
        first > last) {
      return false;
    }
    for (int code = first; code <= last; ++code) {
      codes.insert(code);
    }
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  QCoreApplication::setApplicationName(QStringLiteral("vkd27-sim"));
  QCoreApplication::setApplicationVersion(QStringLiteral(VKD_VERSION));
  WatchSignals(app);

  QCommandLineParser parser;
  parser.setApplicationDescription(
      QStringLiteral("Simulated VKD27S door station. Prints the serial port path to open."));
  parser.addHelpOption();
  parser.addVersionOption();
  const QCommandLineOption device(QStringLiteral("device"),
                                  QStringLiteral("Serve this serial device instead of a new "
                                                 "pseudo-terminal."),
                                  QStringLiteral("path"));
  const QCommandLineOption link(QStringLiteral("link"),
                                QStringLiteral("Keep a link at this path to the pseudo-terminal "
                                               "(survives --vanish-at/--return-at)."),
                                QStringLiteral("path"));
  const TIntOption baud{
      {QStringLiteral("baud"), QStringLiteral("Bit rate (9615)."), QStringLiteral("n")}};
  const TIntOption turnaround{{QStringLiteral("turnaround"),
                               QStringLiteral("Delay before each answer, ms (0)."),
                               QStringLiteral("ms")}};
  const QCommandLineOption model(QStringLiteral("model"), QStringLiteral("Model text (VKD27S)."),
                                 QStringLiteral("text"));
  const QCommandLineOption paramVer(QStringLiteral("param-version"),
                                    QStringLiteral("Parameter version, 0 or 1 (0)."),
                                    QStringLiteral("v"));
  const QCommandLineOption traceRate(QStringLiteral("trace-rate"),
                                     QStringLiteral("Trace records a second while tracing (2)."),
                                     QStringLiteral("n"));
  const TIntOption cards{{QStringLiteral("cards"),
                          QStringLiteral("Access cards stored at start (0, at most 1000)."),
                          QStringLiteral("n")}};
  const TIntOption rooms{{QStringLiteral("rooms"),
                          QStringLiteral("Room table entries stored at start (0, at most 128)."),
                          QStringLiteral("n")}};
  const TIntOption noAck{{QStringLiteral("no-ack"),
                          QStringLiteral("Do not acknowledge the first n frames."),
                          QStringLiteral("n")}};
  const TIntOption corrupt{{QStringLiteral("corrupt"),
                            QStringLiteral("Send the first n frames with a wrong checksum."),
                            QStringLiteral("n")}};
  const TIntOption corruptModel{{QStringLiteral("corrupt-model"),
                                 QStringLiteral("Send the first n model replies with a wrong "
                                                "checksum."),
                                 QStringLiteral("n")}};
  const TIntOption garbage{{QStringLiteral("garbage"),
                            QStringLiteral("Send garbage bytes before the first n frames."),
                            QStringLiteral("n")}};
  const TIntOption otherCode{{QStringLiteral("other-code"),
                              QStringLiteral("Precede the first n replies by one with another "
                                             "code."),
                              QStringLiteral("n")}};
  const TIntOption replyDelay{{QStringLiteral("reply-delay"),
                               QStringLiteral("Extra delay before every data reply, ms."),
                               QStringLiteral("ms")}};
  const QCommandLineOption refuse(QStringLiteral("refuse"),
                                  QStringLiteral("Answer card commands with success code 0."));
  const QCommandLineOption noProbe(QStringLiteral("no-probe-answer"),
                                   QStringLiteral("Leave link probes unanswered."));
  const TIntOption vanishAt{{QStringLiteral("vanish-at"),
                             QStringLiteral("Close the line this many ms after start."),
                             QStringLiteral("ms")}};
  const TIntOption returnAt{{QStringLiteral("return-at"),
                             QStringLiteral("Open it again this many ms after start."),
                             QStringLiteral("ms")}};
  const TIntOption swapAt{{QStringLiteral("swap-at"),
                           QStringLiteral("Close the line this many ms after start and open it "
                                          "half a second later as another station of the same "
                                          "model and firmware (factory state, another serial "
                                          "number)."),
                           QStringLiteral("ms")}};
  const QCommandLineOption ignoreWrite(
      QStringLiteral("ignore-write"),
      QStringLiteral("Acknowledge writes of this device file attribute (MonTime, DeviceName, "
                     "ToneSelect, ...) without keeping them."),
      QStringLiteral("name"));
  const TIntOption nextStations{
      {QStringLiteral("next-stations"),
       QStringLiteral("After being written and a second of quiet, go silent for two seconds and "
                      "answer as a fresh station with the next serial number; n times."),
       QStringLiteral("n")}};
  // Options are registered in three calls, and all of them come before process.
  parser.addOptions({ignoreWrite, nextStations.Option});
  const QCommandLineOption indoor(QStringLiteral("indoor"),
                                  QStringLiteral("Indoor stations online, by user code: 1-8,12 "
                                                 "(1-8)."),
                                  QStringLiteral("codes"));
  const QCommandLineOption failing(QStringLiteral("failing"),
                                   QStringLiteral("Indoor stations whose check gets no answer, "
                                                  "by user code."),
                                   QStringLiteral("codes"));
  parser.addOptions({indoor, failing});
  const QCommandLineOption echo(QStringLiteral("echo"),
                                QStringLiteral("Hand every received byte straight back, as an "
                                               "echoing RS485 adapter does."));
  parser.addOptions({echo,
                     device,
                     link,
                     baud.Option,
                     turnaround.Option,
                     model,
                     paramVer,
                     traceRate,
                     cards.Option,
                     rooms.Option,
                     noAck.Option,
                     corrupt.Option,
                     corruptModel.Option,
                     garbage.Option,
                     otherCode.Option,
                     replyDelay.Option,
                     refuse,
                     noProbe,
                     vanishAt.Option,
                     returnAt.Option,
                     swapAt.Option});
  // Handles --help and --version, and exits on unknown options.
  parser.process(app);

  QTextStream err(stderr);
  TSimOptions options;
  options.DevicePath = parser.value(device);
  options.LinkPath = parser.value(link);
  // Zero or negative rates become 1, and negative turnaround delays become 0.
  options.Baud = static_cast<quint32>(qMax(1, baud.Value(parser, 9615)));
  options.TurnaroundMs = qMax(0, turnaround.Value(parser, 0));
  options.Echo = parser.isSet(echo);
  if (parser.isSet(model)) {
    // Converted to Latin-1 bytes, the form in which the station keeps its Model text.
    options.Model = parser.value(model).toLatin1();
  }
  const QString version = parser.value(paramVer);
  if (!version.isEmpty()) {
    if (version != QLatin1String("0") && version != QLatin1String("1")) {
      err << "vkd27-sim: --param-version must be 0 or 1\n";
      // Exit status 2 marks a usage error, as it does for the user code check below.
      return 2;
    }
    // Stored as the character '0' or '1', which is what TSimStation compares ParamVer with.
    options.ParamVer = static_cast<quint8>(version.at(0).toLatin1());
  }
  if (parser.isSet(traceRate)) {
    // Text that is not a number reads as 0, and negative rates become 0.
    options.TraceRate = qMax(0.0, parser.value(traceRate).toDouble());
  }

  options.NextStations = qMax(0, nextStations.Value(parser, 0));
  options.CorruptModelReplies = qMax(0, corruptModel.Value(parser, 0));

  std::set<int> online, failed;
  // --indoor is parsed only when given, while --failing always is; an absent --failing is an empty
  // text, which parses to no codes.
  if ((parser.isSet(indoor) && !ParseCodes(parser.value(indoor), online)) ||
      !ParseCodes(parser.value(failing), failed)) {
    err << "vkd27-sim: user codes are written as 1-8,12 (1 to 32)\n";
    return 2;
  }

  TDoorStationSim sim(options);
  // The card count is clamped to the station's 1000 slots, and the room count to 128.
  const int cardCount = qBound(0, cards.Value(parser, 0), TSimStation::kMaxCards);
  const int roomCount = qBound(0, rooms.Value(parser, 0), 128);
  // The station is seeded before Start, so the first request already sees these cards and rooms.
  sim.WithStation([&](TSimStation& s) {
    s.IgnoredField = parser.value(ignoreWrite).toLatin1();
    for (int code = 1; code <= TSimStation::kIndoorCount; ++code) {
      // Without --indoor, the constructor's default of the first eight stations online stays.
      if (parser.isSet(indoor)) {
        s.Indoor[code].Online = online.count(code) > 0;
      }
      // Every code gets Fails set, true for the listed codes and false for all others, whether or
      // not they are online.
      s.Indoor[code].Fails = failed.count(code) > 0;
    }
    for (int i = 0; i < cardCount; ++i) {
      // Cards are numbered from 10000001, and user codes cycle from 1 to 32: i = 31 gets 32, and i
      // = 32 gets 1 again.
      s.Cards.append(TSimCard{10000001u + static_cast<quint32>(i), 1 + i % 32});
    }
    static const char* const kOwners[] = {"Adams", "Baker", "Clark", "Davis", "Evans", "Fox"};
    for (int k = 1; k <= roomCount; ++k) {
      // Four rooms to a floor: k = 1 is room 101 for Adams, k = 4 is 104 for Davis, and k = 5 is
      // 201 for Evans.
      const TRoomTableEntry entry{k, QString::number(100 * (1 + (k - 1) / 4) + 1 + (k - 1) % 4),
                                  QString::fromLatin1(kOwners[(k - 1) % 6]), 0, 0};
      // Built for the station's current parameter version.
      s.RoomTable[k] = BuildRoomEntry(entry, s.ParamVer, false);
    }
  });
  // Fault settings are made before Start, and a missing option passes 0.
  sim.DropAcks(noAck.Value(parser, 0));
  sim.CorruptChecksums(corrupt.Value(parser, 0));
  sim.SendGarbageBefore(garbage.Value(parser, 0));
  sim.ReplyWithOtherCode(otherCode.Value(parser, 0));
  sim.SetReplyDelay(replyDelay.Value(parser, 0));
  sim.SetRefuse(parser.isSet(refuse));
  sim.SetAnswerProbes(!parser.isSet(noProbe));

  QString error;
  // A failed start exits with 1, while bad arguments exit with 2.
  if (!sim.Start(&error)) {
    err << "vkd27-sim: " << error << '\n';
    return 1;
  }
  // The first stdout line is the path to open; Qt::endl flushes it, so a reading process sees it
  // at once.
  QTextStream(stdout) << sim.PortPath() << Qt::endl;

  // The fallback -1 means the option is not set, while 0 fires on the first pass of the event
  // loop.
  if (const int at = vanishAt.Value(parser, -1); at >= 0) {
    QTimer::singleShot(at, &app, [&sim] { sim.Vanish(); });
  }
  if (const int at = returnAt.Value(parser, -1); at >= 0) {
    // These lambdas hold references to main's locals, which last until exec returns.
    QTimer::singleShot(at, &app, [&sim, &err] {
      QString reason;
      if (sim.Return(&reason)) {
        QTextStream(stdout) << sim.PortPath() << Qt::endl;  // a new terminal without --link
      } else {
        err << "vkd27-sim: " << reason << Qt::endl;
      }
    });
  }
  if (const int at = swapAt.Value(parser, -1); at >= 0) {
    QTimer::singleShot(at, &app, [&sim, &app, &err] {
      sim.Vanish();
      // The second timer starts inside the first, so the new station appears kSwapAwayMs after the
      // --swap-at time.
      QTimer::singleShot(kSwapAwayMs, &app, [&sim, &err] {
        QString reason;
        // A failed return is only reported, and the event loop keeps running.
        if (sim.ReturnAs(sim.AnotherStation(), &reason)) {
          QTextStream(stdout) << sim.PortPath() << Qt::endl;
        } else {
          err << "vkd27-sim: " << reason << Qt::endl;
        }
      });
    });
  }
  const int status = app.exec();
  // Stop runs after the event loop ends, whether by signal or otherwise.
  sim.Stop();
  return status;
}
