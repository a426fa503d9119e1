// vkd27ctl as a user runs it: the built program against the built simulator program.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "device/DeviceFile.h"
#include "device/XmlFileIo.h"
#include "support/SerialServer.h"

namespace {

QString Program(const QString& name) {
  return QDir(QCoreApplication::applicationDirPath()).filePath(name);
}

struct TRun {
  int Status = -1;
  QString Out;
  QString Err;
};

// Runs in the test's own environment, with no locale or data folder set. It waits at most 20
// seconds and does not kill a program that is still running then. Both streams are decoded as
// UTF-8, and Status takes the exit code only for a normal exit.
TRun RunCtl(const QStringList& args) {
  QProcess p;
  p.start(Program(QStringLiteral("vkd27ctl")), args);
  p.waitForFinished(20000);
  return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
          QString::fromUtf8(p.readAllStandardOutput()),
          QString::fromUtf8(p.readAllStandardError())};
}

class CtlTest : public ::testing::Test {
 protected:
  // Skips every test in the fixture when either program is missing beside the test executable.
  // Program() resolves names against that folder only, not against PATH.
  void SetUp() override {
    if (!QFileInfo::exists(Program(QStringLiteral("vkd27ctl"))) ||
        !QFileInfo::exists(Program(QStringLiteral("vkd27-sim")))) {
      GTEST_SKIP() << "vkd27ctl and vkd27-sim are not built beside the tests";
    }
  }

  // Starts the simulator program and gives the port it serves.
  QString StartSim(const QStringList& args = {}) {
    // The simulator must print the port it serves as its first line on standard output. The test
    // waits up to 5 seconds for it, and trimmed() drops the line end. If nothing arrives, the
    // expectations fail and the returned port name is empty or partial.
    FSim.start(Program(QStringLiteral("vkd27-sim")), args);
    EXPECT_TRUE(FSim.waitForStarted());
    EXPECT_TRUE(FSim.waitForReadyRead(5000));
    return QString::fromLocal8Bit(FSim.readLine()).trimmed();
  }

  // Stops a simulator that is still running and allows it 3 seconds. Tests that never call
  // StartSim leave FSim NotRunning, so nothing is done for them.
  void TearDown() override {
    if (FSim.state() != QProcess::NotRunning) {
      FSim.terminate();
      FSim.waitForFinished(3000);
    }
  }

  // One simulator per test, owned by the fixture so that TearDown reaches it even after a failed
  // ASSERT ends the test early.
  QProcess FSim;
};

TEST_F(CtlTest, WrongCommandLinesExitWithUsageStatusAndOneLine) {
  // Each case is a command line the parser must refuse: no command, an unknown command, raw with a
  // missing or wrongly sized code or too many byte words, an option probe does not take, --port
  // without its value, and set without any assignment.
  const QStringList cases[] = {
      {},
      {QStringLiteral("frobnicate")},
      {QStringLiteral("raw")},
      {QStringLiteral("raw"), QStringLiteral("3")},
      {QStringLiteral("raw"), QStringLiteral("31"), QStringLiteral("303")},
      {QStringLiteral("raw"), QStringLiteral("31"), QStringLiteral("30"), QStringLiteral("30")},
      {QStringLiteral("probe"), QStringLiteral("--reply")},
      {QStringLiteral("probe"), QStringLiteral("--port")},
      {QStringLiteral("set"), QStringLiteral("a.ddx")},
  };
  for (const QStringList& args : cases) {
    const TRun r = RunCtl(args);
    const std::string what = args.join(QLatin1Char(' ')).toStdString();
    // The contract for every refusal is exit status 2, exactly one line on standard error and
    // nothing on standard output.
    EXPECT_EQ(r.Status, 2) << what;
    EXPECT_EQ(r.Err.count(QLatin1Char('\n')), 1) << what << ": " << r.Err.toStdString();
    EXPECT_TRUE(r.Out.isEmpty()) << what;
  }
}

TEST_F(CtlTest, HelpListsEveryCommand) {
  const TRun r = RunCtl({QStringLiteral("--help")});
  EXPECT_EQ(r.Status, 0);
  // contains() tests substrings, so "raw CODE" and "set FILE.ddx" must appear in the help text
  // literally, spelled as their usage.
  for (const char* command :
       {"probe", "raw CODE", "show FILE", "set FILE.ddx", "--port", "--json", "--log"}) {
    EXPECT_TRUE(r.Out.contains(QLatin1String(command))) << command;
  }
}

TEST_F(CtlTest, ProbePrintsModelAndParameterVersion) {
  const QString port = StartSim({QStringLiteral("--param-version"), QStringLiteral("1")});
  // The expected text is exact: two "key: value" lines in this order, each ending in a newline.
  const TRun text = RunCtl({QStringLiteral("--port"), port, QStringLiteral("probe")});
  EXPECT_EQ(text.Status, 0) << text.Err.toStdString();
  EXPECT_EQ(text.Out, QStringLiteral("model: VKD27S\nparamVersion: 1\n"));

  // Also covers the --port=VALUE form and an option placed after the command. In JSON the
  // parameter version is a string, not a number.
  const TRun json =
      RunCtl({QStringLiteral("probe"), QStringLiteral("--json"), QStringLiteral("--port=") + port});
  ASSERT_EQ(json.Status, 0) << json.Err.toStdString();
  const QJsonObject object = QJsonDocument::fromJson(json.Out.toUtf8()).object();
  EXPECT_EQ(object.value(QStringLiteral("model")).toString(), QStringLiteral("VKD27S"));
  EXPECT_EQ(object.value(QStringLiteral("paramVersion")).toString(), QStringLiteral("1"));
}

TEST_F(CtlTest, RawPrintsTheReplyPayloadAndWritesTheLog) {
  const QString port = StartSim();
  QTemporaryDir dir;
  const QString log = dir.filePath(QStringLiteral("comm.log"));
  const TRun r =
      RunCtl({QStringLiteral("--port"), port, QStringLiteral("--log"), log, QStringLiteral("raw"),
              QStringLiteral("C8"), QStringLiteral("30"), QStringLiteral("--reply")});
  ASSERT_EQ(r.Status, 0) << r.Err.toStdString();
  // Only the reply payload is printed, as uppercase hex with no spaces.
  EXPECT_EQ(r.Out, QStringLiteral("3046A7A245\n"));  // version "0", no card at the reader

  QFile file(log);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QStringList lines =
      QString::fromLatin1(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
  // Every non-empty log line must be a decimal number, a colon, three spaces and uppercase hex
  // digits, with nothing else on it.
  const QRegularExpression form(QStringLiteral("^\\d+:   [0-9A-F]+$"));
  for (const QString& line : lines) {
    EXPECT_TRUE(form.match(line).hasMatch()) << line.toStdString();
  }
  // The hex 02C8303130 contains the code C8 and the byte 30 given on the command line. Lines are
  // joined first, so the match may sit on any one line.
  EXPECT_TRUE(lines.join(QLatin1Char(' ')).contains(QStringLiteral(":   02C8303130")));
}

TEST_F(CtlTest, RequestWithoutReplyIsDoneOnTheAcknowledgement) {
  const QString port = StartSim();
  // Without --reply, raw is complete once the request is acknowledged. --json then prints exactly
  // {"acknowledged":true} and a newline.
  const TRun r = RunCtl({QStringLiteral("--port"), port, QStringLiteral("--json"),
                         QStringLiteral("raw"), QStringLiteral("35"), QStringLiteral("30")});
  EXPECT_EQ(r.Status, 0) << r.Err.toStdString();
  EXPECT_EQ(r.Out, QStringLiteral("{\"acknowledged\":true}\n"));
}

TEST_F(CtlTest, NoStationOrNoReplyExitsWithThree) {
  // With --no-probe-answer the simulator stays silent to the probe. Both probe and raw must then
  // end with status 3 and a one-line error.
  const QString port = StartSim({QStringLiteral("--no-probe-answer")});
  for (const QStringList& command :
       {QStringList{QStringLiteral("probe")},
        QStringList{QStringLiteral("raw"), QStringLiteral("30"), QStringLiteral("30")}}) {
    const TRun r = RunCtl(QStringList{QStringLiteral("--port"), port} + command);
    EXPECT_EQ(r.Status, 3) << command.join(QLatin1Char(' ')).toStdString();
    EXPECT_EQ(r.Err.count(QLatin1Char('\n')), 1);
  }
}

TEST_F(CtlTest, PortThatCannotBeOpenedIsAnErrorWithItsReason) {
  // A path that cannot be opened gives status 1 and one error line: the program name, the path and
  // the reason.
  const TRun r = RunCtl(
      {QStringLiteral("--port"), QStringLiteral("/dev/vkd27-missing"), QStringLiteral("probe")});
  EXPECT_EQ(r.Status, 1);
  EXPECT_EQ(r.Err, QStringLiteral("vkd27ctl: /dev/vkd27-missing: no such device\n"));
}

}  // namespace

namespace {

// The words the completion script offers after the words typed so far (the last one being
// completed), as bash runs it.
QStringList Completions(const QString& script, const QStringList& typed) {
  QString words;
  for (const QString& word : typed) {
    // Each typed word is wrapped in single quotes, so an empty word becomes '' and still counts as
    // a word in COMP_WORDS.
    words += QStringLiteral(" '%1'").arg(word);
  }
  // vkd27ctl is word 0, so COMP_CWORD = typed.size() points at the last typed word. For example,
  // {"download","--no-"} gives COMP_WORDS=(vkd27ctl 'download' '--no-') and COMP_CWORD=2. The
  // script must define _vkd27ctl, and each entry of COMPREPLY is printed on its own line.
  const QString program = script + QStringLiteral(
                                       "\nCOMP_WORDS=(vkd27ctl%1)\nCOMP_CWORD=%2\n_vkd27ctl\n"
                                       "printf '%s\\n' \"${COMPREPLY[@]}\"\n")
                                       .arg(words)
                                       .arg(typed.size());
  QProcess bash;
  bash.start(QStringLiteral("bash"), {QStringLiteral("-c"), program});
  bash.waitForFinished(10000);
  // Empty lines are dropped, so a completion with no candidates yields an empty list.
  return QString::fromUtf8(bash.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
}

QJsonObject OnlyPort(const TRun& r) {
  // ports --json must print an array holding exactly one port. When the array is empty, at(0)
  // gives an undefined value and the returned object is empty.
  const QJsonArray ports = QJsonDocument::fromJson(r.Out.toUtf8()).array();
  EXPECT_EQ(ports.size(), 1) << r.Out.toStdString();
  return ports.at(0).toObject();
}

// Runs vkd27ctl as the unprivileged user nobody, which root's permission checks do not bind.
TRun RunCtlAsNobody(const QStringList& args) {
  QProcess p;
  // The modifier runs in the child between fork and exec. The group is changed before the user,
  // because once the user is nobody the process may no longer change its group. Exit status 99
  // marks a failed switch.
  p.setChildProcessModifier([] {
    if (setgid(65534) != 0 || setuid(65534) != 0) {
      _exit(99);
    }
  });
  p.start(Program(QStringLiteral("vkd27ctl")), args);
  p.waitForFinished(20000);
  // Unlike RunCtl, Status here is the exit code whether or not the exit was normal.
  return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()),
          QString::fromUtf8(p.readAllStandardError())};
}

// Where user nobody is stopped on the way to path: the first folder it may not enter, or path
// itself when others may not run (or enter) it; empty when nothing stops it.
QString WhereNobodyIsStopped(const QString& path) {
  const auto open = [](const QString& entry) {
    // True only when stat succeeds and the others-execute bit is set. For a folder that bit means
    // others may enter it; for a file, that others may run it.
    struct stat st {};
    return ::stat(QFile::encodeName(entry).constData(), &st) == 0 && (st.st_mode & S_IXOTH) != 0;
  };
  QStringList way;
  // prepend() puts the root first. For example, /home/u/b/vkd27ctl gives /, /home, /home/u,
  // /home/u/b and then the path itself, so the outermost closed entry is the one returned.
  for (QDir dir = QFileInfo(path).absoluteDir();; dir.cdUp()) {
    way.prepend(dir.absolutePath());
    if (dir.isRoot()) {
      break;
    }
  }
  way << path;
  for (const QString& entry : way) {
    if (!open(entry)) {
      return entry;
    }
  }
  return {};
}

}  // namespace

TEST_F(CtlTest, BashCompletionOffersCommandsAndEachCommandsOptions) {
  const TRun r = RunCtl({QStringLiteral("--bash-completion")});
  ASSERT_EQ(r.Status, 0);
  // One empty word means completing the first word, which must offer every command and the global
  // --port.
  const QStringList commands = Completions(r.Out, {QString()});
  for (const char* word : {"probe", "raw", "show", "set", "info", "upload", "download", "--port"}) {
    EXPECT_TRUE(commands.contains(QLatin1String(word))) << word;
  }
  // The port's value is passed over on the way to the command.
  EXPECT_EQ(Completions(r.Out, {QStringLiteral("--port"), QStringLiteral("/dev/ttyUSB0"),
                                QStringLiteral("raw"), QStringLiteral("--r")}),
            QStringList{QStringLiteral("--reply")});
  const QStringList download =
      Completions(r.Out, {QStringLiteral("download"), QStringLiteral("--no-")});
  // The order is part of the expectation, since the lists are compared with ==.
  EXPECT_EQ(download, (QStringList{QStringLiteral("--no-params"), QStringLiteral("--no-tags"),
                                   QStringLiteral("--no-room-table")}));
  EXPECT_TRUE(Completions(r.Out, {QStringLiteral("--ver")}).contains(QStringLiteral("--version")));

  // A command's actions, the language codes, and nothing for a number.
  EXPECT_EQ(Completions(r.Out, {QStringLiteral("cards"), QString()}),
            (QStringList{"list", "backup", "restore", "add", "delete", "clear", "master", "scan"}));
  EXPECT_EQ(Completions(r.Out, {QStringLiteral("rooms"), QStringLiteral("ex")}),
            QStringList{QStringLiteral("export")});
  // The lowercase "d" completes to DEU, so language codes are matched without regard to case. The
  // file argument before --language does not disturb the option's value completion.
  EXPECT_EQ(Completions(r.Out, {QStringLiteral("report"), QStringLiteral("site.ddx"),
                                QStringLiteral("--language"), QStringLiteral("d")}),
            QStringList{QStringLiteral("DEU")});
  // An empty word after --language must offer exactly 10 language codes.
  EXPECT_EQ(Completions(r.Out, {QStringLiteral("report"), QStringLiteral("--language"), QString()})
                .size(),
            10);
  // --user-code takes a number, so no candidates are offered for its value.
  EXPECT_TRUE(Completions(r.Out, {QStringLiteral("cards"), QStringLiteral("add"),
                                  QStringLiteral("--user-code"), QString()})
                  .isEmpty());
}

TEST_F(CtlTest, PortsGivesTheFactsOfAPortByPathAndTheFixForADeniedOne) {
  const QString port = StartSim();
  // The port is named by its path. The facts must show it existing, openable and not held, since
  // nothing else has it open yet.
  QJsonObject facts = OnlyPort(RunCtl({QStringLiteral("ports"), port, QStringLiteral("--json")}));
  EXPECT_EQ(facts.value(QStringLiteral("device")).toString(), port);
  EXPECT_TRUE(facts.value(QStringLiteral("exists")).toBool());
  EXPECT_TRUE(facts.value(QStringLiteral("openable")).toBool());
  EXPECT_FALSE(facts.value(QStringLiteral("held")).toBool());

  // Held as the link holds it: the test sees the lock and leaves it in place.
  const int fd = ::open(QFile::encodeName(port).constData(), O_RDWR | O_NOCTTY);
  ASSERT_GE(fd, 0);
  // LOCK_EX | LOCK_NB takes an exclusive lock without waiting. ports must report the lock as held
  // by another program, and closing fd afterwards releases it.
  ASSERT_EQ(flock(fd, LOCK_EX | LOCK_NB), 0);
  const TRun held = RunCtl({QStringLiteral("ports"), port});
  EXPECT_TRUE(held.Out.contains(QStringLiteral("another program holds it")))
      << held.Out.toStdString();
  ::close(fd);

  QTemporaryDir dir;
  // Others get read and enter rights on the temporary folder so that, in the root branch, nobody
  // can reach the device file inside it.
  QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                        QFile::ReadOther | QFile::ExeOther);
  // A missing port gives status 1, and its reason is printed on standard output together with the
  // other facts.
  const TRun missing = RunCtl({QStringLiteral("ports"), dir.filePath(QStringLiteral("ttyNone"))});
  EXPECT_EQ(missing.Status, 1);
  EXPECT_TRUE(missing.Out.contains(QStringLiteral("no such device")));

  const QString device = dir.filePath(QStringLiteral("ttyDenied"));
  // Opening for writing creates an empty file at this path. Its permissions are then set by the
  // branch that follows.
  QFile(device).open(QIODevice::WriteOnly);
  TRun denied;
  QString fix;
  // Root is not bound by file modes, so a denial can only be shown by running as another user.
  if (geteuid() == 0) {
    // Root's own checks do not bind it, so the denied port is tried as nobody, who must be
    // able to reach the program (not so for a build under a private home folder).
    for (const QString& needed : {Program(QStringLiteral("vkd27ctl")), dir.path()}) {
      if (const QString stop = WhereNobodyIsStopped(needed); !stop.isEmpty()) {
        GTEST_SKIP() << "user nobody cannot reach " << needed.toStdString() << ": "
                     << stop.toStdString() << " is closed to other users";
      }
    }
    // As a serial device is shipped: group dialout may use it, and nobody is not in it.
    ASSERT_EQ(chown(QFile::encodeName(device).constData(), 0, 20), 0);
    // Mode 0660 gives owner and group read and write and gives others nothing.
    ASSERT_EQ(chmod(QFile::encodeName(device).constData(), 0660), 0);
    denied = RunCtlAsNobody({QStringLiteral("ports"), QStringLiteral("--json"), device});
    fix = QStringLiteral("sudo usermod -aG dialout nobody");
  } else {
    // Mode 0 takes the owner's own rights away. The fix suggested is then a chmod of that path.
    ASSERT_EQ(chmod(QFile::encodeName(device).constData(), 0), 0);
    denied = RunCtl({QStringLiteral("ports"), QStringLiteral("--json"), device});
    fix = QStringLiteral("chmod u+rw ") + device;
  }
  // ports still exits 0 for a port that exists but is denied, unlike a missing port, which exits
  // 1.
  ASSERT_EQ(denied.Status, 0) << denied.Err.toStdString();
  facts = OnlyPort(denied);
  EXPECT_FALSE(facts.value(QStringLiteral("openable")).toBool());
  EXPECT_EQ(facts.value(QStringLiteral("fix")).toString(), fix);
}

TEST_F(CtlTest, SerialServersAreGivenByName) {
  ASSERT_TRUE(TSer2Net::Available()) << "ser2net is missing: run scripts/install-deps.sh";
  TSer2Net server;
  QString error;
  // ser2net is put in front of the simulator's port in RFC 2217 mode. PortName() gives the address
  // that vkd27ctl accepts as --port.
  ASSERT_TRUE(server.Start(StartSim(), TSer2Net::EMode::Rfc2217, &error)) << error.toStdString();
  const TRun info = RunCtl({QStringLiteral("--port"), server.PortName(), QStringLiteral("info")});
  EXPECT_EQ(info.Status, 0) << info.Err.toStdString();
  EXPECT_TRUE(info.Out.contains(QStringLiteral("model: VKD27S"))) << info.Out.toStdString();

  const QJsonObject facts =
      OnlyPort(RunCtl({QStringLiteral("ports"), QStringLiteral("--json"), server.PortName()}));
  // For a serial server address, the facts name the protocol and the TCP port instead of a device.
  EXPECT_EQ(facts.value(QStringLiteral("server")).toString(), QStringLiteral("rfc2217"));
  EXPECT_EQ(facts.value(QStringLiteral("port")).toInt(), server.Port());
  const TRun bad = RunCtl({QStringLiteral("ports"), QStringLiteral("tcp://127.0.0.1")});
  EXPECT_EQ(bad.Status, 1);
  EXPECT_TRUE(bad.Out.contains(QStringLiteral("not a serial server address")));

  // The test expects nothing to be listening on this port. info must then fail and name the
  // address as refused by the serial server.
  const QString nobody = QStringLiteral("tcp://127.0.0.1:%1").arg(FreeLoopbackPort());
  const TRun refused = RunCtl({QStringLiteral("--port"), nobody, QStringLiteral("info")});
  EXPECT_NE(refused.Status, 0);
  EXPECT_TRUE(refused.Err.contains(nobody + QStringLiteral(": the serial server refused")))
      << refused.Err.toStdString();
}

TEST_F(CtlTest, RoomsImportRefusesABadFileWholeAndRoundTripsAGoodOne) {
  QTemporaryDir dir;
  const auto path = [&](const char* name) { return dir.filePath(QLatin1String(name)); };
  const auto write = [&](const char* name, const QByteArray& data) {
    QFile file(path(name));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(data);
  };
  write("bad.csv", QString::fromUtf8("\xEF\xBB\xBF"
                                     "Adresse;Benutzercode;Name\r\n"
                                     "1;101;Weiß\r\n0;102;Braun\r\n")
                       .toUtf8());
  const TRun bad = RunCtl({QStringLiteral("rooms"), QStringLiteral("import"), path("bad.csv"),
                           QStringLiteral("-o"), path("a.ddx")});
  EXPECT_EQ(bad.Status, 1);
  EXPECT_TRUE(bad.Err.contains(QStringLiteral("Line 3: Field [Address]"))) << bad.Err.toStdString();
  // One bad row refuses the whole file, so no output file is written at all.
  EXPECT_FALSE(QFileInfo::exists(path("a.ddx")));

  // Comma separators, a quoted name containing a comma, and an empty Router ID, which is shown as
  // RouterID=0 after the round trip.
  write("good.csv", "Name,Address,Router ID\r\n\"Smith, J\",7,2\r\nJones,8,\r\n");
  const QStringList importGood{QStringLiteral("rooms"), QStringLiteral("import"), path("good.csv"),
                               QStringLiteral("-o"), path("a.ddx")};
  ASSERT_EQ(RunCtl(importGood).Status, 0);
  // base.ddx differs from a.ddx only in MonTime=33, so the check on show reveals whether import
  // --into kept the base's settings.
  ASSERT_EQ(RunCtl({QStringLiteral("set"), path("a.ddx"), QStringLiteral("MonTime=33"),
                    QStringLiteral("-o"), path("base.ddx")})
                .Status,
            0);
  ASSERT_EQ(RunCtl({QStringLiteral("rooms"), QStringLiteral("export"), path("a.ddx"),
                    QStringLiteral("-o"), path("a.csv")})
                .Status,
            0);
  // The rooms come from a.csv while the device settings come from base.ddx. The result must hold
  // both and keep RoomNo and UserCode empty, as in the import.
  const TRun again =
      RunCtl({QStringLiteral("rooms"), QStringLiteral("import"), path("a.csv"),
              QStringLiteral("-o"), path("b.ddx"), QStringLiteral("--into"), path("base.ddx")});
  ASSERT_EQ(again.Status, 0) << again.Err.toStdString();
  const TRun shown = RunCtl({QStringLiteral("show"), path("b.ddx")});
  EXPECT_TRUE(shown.Out.contains(QStringLiteral("MonTime = 33")));
  EXPECT_TRUE(shown.Out.contains(
      QStringLiteral("RoomAddr=7 RoomNo=\"\" UserCode=\"\" OwnerName=\"Smith, J\" RouterID=2")));
  EXPECT_TRUE(
      shown.Out.contains(QStringLiteral("RoomAddr=8 RoomNo=\"\" UserCode=\"\" "
                                        "OwnerName=\"Jones\" RouterID=0")));
}

// A spreadsheet round trip through rooms export and import --into keeps the room number and
// the base's voltage texts, as set keeps them.
TEST_F(CtlTest, RoomsRoundTripKeepsRoomNumbersAndTheBasesVoltages) {
  QTemporaryDir dir;
  const auto path = [&](const char* name) { return dir.filePath(QLatin1String(name)); };
  TDevice_VKD27S device;
  TNameList rows;
  // A single room with a room number and an owner name that starts with '='. That name must come
  // back unchanged after passing through the CSV.
  rows.push_back(std::make_unique<TNameListItem>());
  rows.back()->SetRoomAddr(7);
  rows.back()->SetRoomNo(QStringLiteral("A-7"));
  rows.back()->SetOwnerName(QStringLiteral("=HYPERLINK(1)"));
  device.SetNameList(rows);
  // The WorkVoltage text is written in comma form straight into the file, and the round trip must
  // keep that text.
  WriteFileSafely(path("a.ddx"), BuildDeviceFile(device, QDateTime::currentDateTime(),
                                                 {{QStringLiteral("WorkVoltage"), "18,316"}}));
  ASSERT_EQ(RunCtl({QStringLiteral("rooms"), QStringLiteral("export"), path("a.ddx"),
                    QStringLiteral("-o"), path("a.csv")})
                .Status,
            0);
  const TRun import =
      RunCtl({QStringLiteral("rooms"), QStringLiteral("import"), path("a.csv"),
              QStringLiteral("-o"), path("b.ddx"), QStringLiteral("--into"), path("a.ddx")});
  ASSERT_EQ(import.Status, 0) << import.Err.toStdString();
  const TRun shown = RunCtl({QStringLiteral("show"), path("b.ddx")});
  EXPECT_TRUE(shown.Out.contains(QStringLiteral("RoomNo=\"A-7\""))) << shown.Out.toStdString();
  EXPECT_TRUE(shown.Out.contains(QStringLiteral("OwnerName=\"=HYPERLINK(1)\"")));
  // Reads the written XML directly, Device under Root, so that the attribute's text is compared
  // rather than a parsed number.
  const QDomElement element =
      FindChildElement(FindChildElement(LoadXmlFile(path("b.ddx")), QStringLiteral("Root")),
                       QStringLiteral("Device"));
  EXPECT_EQ(element.attribute(QStringLiteral("WorkVoltage")), QStringLiteral("18,316"));
}
