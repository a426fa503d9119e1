// vkd27ctl check and trace, run as a process against a simulated station.
#include <gtest/gtest.h>

#include <signal.h>

#include <QCoreApplication>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <memory>

#include "DoorStationSim.h"
#include "support/SimHarness.h"

namespace {

// Each test gets its own temporary folder and a freshly started simulated station. It also
// requires the vkd27ctl executable beside the test binary, since the commands run as a separate
// process.
class BusCommandsTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(FDir.isValid());
    TSimOptions options = SimOptions(FDir);
    options.TraceRate = 20;
    ASSERT_NO_FATAL_FAILURE(StartSim(options, FSim));
    ASSERT_TRUE(QFileInfo::exists(Program())) << "vkd27ctl is not built beside the tests";
  }

  static QString Program() {
    return QCoreApplication::applicationDirPath() + QStringLiteral("/vkd27ctl");
  }
  // The station's pseudo-terminal path goes first as --port, and the command's own options, such
  // as --json, follow it.
  QStringList Args(const QStringList& command) const {
    return QStringList{QStringLiteral("--port"), FSim->PortPath()} + command;
  }

  struct TRun {
    int Status = -1;
    QString Out;
    QString Err;
  };
  // Waits up to 60 seconds for the process. The exit code and both outputs are returned even when
  // the wait fails, so the status checks then report the failure.
  TRun Run(const QStringList& command) {
    QProcess process;
    process.start(Program(), Args(command));
    EXPECT_TRUE(process.waitForFinished(60000));
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
  }

  // Reads the simulated station's tracing flag under WithStation; the trace tests expect it to be
  // off once vkd27ctl has ended, however it ended.
  bool StationTracing() {
    return FSim->WithStation([](TSimStation& s) { return s.Tracing; });
  }

  QTemporaryDir FDir;
  std::unique_ptr<TDoorStationSim> FSim;
};

}  // namespace

// Codes 30 to 32 give a header line plus one line per code, four in all. Both the "--to=32" form
// and the separate "--from 30" form are exercised.
TEST_F(BusCommandsTest, CheckPrintsOneLinePerUserCode) {
  FSim->WithStation([](TSimStation& s) {
    s.Indoor[31] = TSimIndoor{true, 600, 500};
    s.Indoor[32] = TSimIndoor{false, 0, 0};
  });
  const TRun run = Run({QStringLiteral("check"), QStringLiteral("--from"), QStringLiteral("30"),
                        QStringLiteral("--to=32"), QStringLiteral("--diagnose")});
  EXPECT_EQ(run.Status, 0) << run.Err.toStdString();
  const QStringList lines = run.Out.split(u'\n', Qt::SkipEmptyParts);
  ASSERT_EQ(lines.size(), 4) << run.Out.toStdString();
  EXPECT_EQ(lines[1].simplified(), QStringLiteral("30 offline - -"));
  EXPECT_EQ(lines[2].simplified(), QStringLiteral("31 online 14.90 V 18.20 V"));
  EXPECT_EQ(lines[3].simplified(), QStringLiteral("32 offline - -"));
}

// Without --from, the range starts at 1, so --to 3 gives three stations; the failing station 2
// appears as "error" rather than offline. Valid codes run 1 to 32, so 0, 33, "x" and a --from
// above --to all exit with 2.
TEST_F(BusCommandsTest, CheckAsJsonAndWrongRanges) {
  FSim->WithStation([](TSimStation& s) { s.Indoor[2].Fails = true; });
  const TRun run = Run({QStringLiteral("--json"), QStringLiteral("check"), QStringLiteral("--to"),
                        QStringLiteral("3")});
  EXPECT_EQ(run.Status, 0) << run.Err.toStdString();
  const QJsonArray stations = QJsonDocument::fromJson(run.Out.toUtf8())
                                  .object()
                                  .value(QStringLiteral("stations"))
                                  .toArray();
  ASSERT_EQ(stations.size(), 3);
  QStringList states;
  for (const auto& station : stations) {
    states << station.toObject().value(QStringLiteral("state")).toString();
  }
  EXPECT_EQ(states, QStringList({"online", "error", "online"}));

  for (const char* bad : {"0", "33", "x"}) {
    EXPECT_EQ(Run({QStringLiteral("check"), QStringLiteral("--from"), QLatin1String(bad)}).Status,
              2)
        << bad;
  }
  EXPECT_EQ(Run({QStringLiteral("check"), QStringLiteral("--from"), QStringLiteral("5"),
                 QStringLiteral("--to"), QStringLiteral("1")})
                .Status,
            2);
}

// An indoor station that does not answer is a row; the door station itself falling silent is
// a link failure, not a page of "error" rows and success.
TEST_F(BusCommandsTest, CheckStopsWhenTheDoorStationStopsAnswering) {
  FSim->HoldFaultsUntil(0x95);
  FSim->DropAcks(1000);
  // With acknowledgements dropped, the expected result is exit 3, no "error" rows on stdout, and
  // the failure named on stderr.
  const TRun run = Run({QStringLiteral("check"), QStringLiteral("--to"), QStringLiteral("8")});
  EXPECT_EQ(run.Status, 3) << run.Err.toStdString();
  EXPECT_FALSE(run.Out.contains(QStringLiteral("error"))) << run.Out.toStdString();
  EXPECT_TRUE(run.Err.contains(QStringLiteral("Communication Failure"))) << run.Err.toStdString();
}

TEST_F(BusCommandsTest, TracePrintsTheRecordsAndStopsTheStation) {
  // A two-second trace must print at least ten records, the first with code A2, and leave the
  // station no longer tracing.
  const TRun run = Run({QStringLiteral("trace"), QStringLiteral("--seconds"), QStringLiteral("2")});
  EXPECT_EQ(run.Status, 0) << run.Err.toStdString();
  const QStringList lines = run.Out.split(u'\n', Qt::SkipEmptyParts);
  EXPECT_GE(lines.size(), 10) << run.Out.toStdString();
  EXPECT_TRUE(lines.value(0).contains(QStringLiteral("  A2  "))) << lines.value(0).toStdString();
  EXPECT_FALSE(StationTracing());
}

TEST_F(BusCommandsTest, TraceStopsOnInterruptAndOnAClosedPipe) {
  QProcess process;
  process.start(Program(), Args({QStringLiteral("--json"), QStringLiteral("trace")}));
  ASSERT_TRUE(process.waitForReadyRead(10000));
  // Waiting for the first output and a further 300 ms ensures SIGINT arrives mid-trace; it must
  // still end with a normal exit, code 0, and tracing switched off.
  QThread::msleep(300);
  ::kill(static_cast<pid_t>(process.processId()), SIGINT);
  ASSERT_TRUE(process.waitForFinished(10000));
  EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(process.exitCode(), 0);
  const QJsonObject first =
      QJsonDocument::fromJson(process.readAllStandardOutput().split('\n').first()).object();
  EXPECT_EQ(first.value(QStringLiteral("code")).toString(), QStringLiteral("A2"));
  EXPECT_FALSE(StationTracing());

  QProcess pipeline;
  // Inside the shell, $0 is the program and $1 the port. head closes the pipe after one line, and
  // vkd27ctl must then stop the station's trace as well.
  pipeline.start(QStringLiteral("/bin/sh"),
                 {QStringLiteral("-c"), QStringLiteral("\"$0\" --port \"$1\" trace | head -n 1"),
                  Program(), FSim->PortPath()});
  ASSERT_TRUE(pipeline.waitForFinished(20000));
  EXPECT_EQ(QString::fromUtf8(pipeline.readAllStandardOutput()).count(u'\n'), 1);
  EXPECT_FALSE(StationTracing());
}

TEST_F(BusCommandsTest, UnacknowledgedStopExitsWithOne) {
  QProcess process;
  process.start(Program(), Args({QStringLiteral("trace"), QStringLiteral("--seconds=1")}));
  ASSERT_TRUE(process.waitForReadyRead(10000));
  // Acknowledgements are dropped only after the trace has started, so only the stop goes
  // unanswered; that gives exit 1 and "did not acknowledge".
  FSim->DropAcks(10);
  ASSERT_TRUE(process.waitForFinished(20000));
  EXPECT_EQ(process.exitCode(), 1);
  EXPECT_TRUE(process.readAllStandardError().contains("did not acknowledge"));
}
