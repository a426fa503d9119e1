// vkd27ctl info, upload and download, run as a process against a simulated station.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <memory>

#include "CtlProcess.h"
#include "DoorStationSim.h"
#include "common/PackedDecimal.h"
#include "device/Device_VKD27S.h"
#include "protocol/FrameCodec.h"
#include "protocol/RoomTableCommands.h"
#include "support/SimHarness.h"

namespace {

// Fixture whose simulation is started by the shared harness with parameter version '1'. The check
// on Program() stops the suite early when vkd27ctl is not built beside the test.
class StationCommandsTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(FDir.isValid());
    TSimOptions options = SimOptions(FDir);
    options.ParamVer = '1';
    ASSERT_NO_FATAL_FAILURE(StartSim(options, FSim));
    ASSERT_TRUE(QFileInfo::exists(Program())) << "vkd27ctl is not built beside the tests";
  }

  static QString Program() { return CtlProgram(); }

  CtlRun Run(const QStringList& args) {
    CtlRun run = RunCtl(QStringList{QStringLiteral("--port"), FSim->PortPath()} + args);
    EXPECT_NE(run.Status, -1) << "vkd27ctl did not finish";
    return run;
  }

  // The codes of the frames the station received, with the item type of text writes.
  QStringList Writes() const {
    // Acknowledgement frames from the PC and code 0x37 are left out. Codes print as upper-case
    // hex, and 0x33 writes add the payload's second byte, so a payload "13..." becomes "33/3".
    // Each 0x33 payload must therefore hold at least two bytes.
    QStringList out;
    for (const TSimReceived& r : FSim->Received()) {
      if (r.Kind != TStationInput::Frame || r.Code == Proto::kPcAckCode || r.Code == 0x37) {
        continue;
      }
      QString item = QString::number(r.Code, 16).toUpper();
      if (r.Code == 0x33) {
        item += QLatin1Char('/');
        item += QLatin1Char(r.Payload.at(1));
      }
      out << item;
    }
    return out;
  }

  // Every payload of one code, in the order received since the last ClearHistory.
  std::vector<QByteArray> PayloadsOf(quint8 code) const {
    std::vector<QByteArray> out;
    for (const TSimReceived& r : FSim->Received()) {
      if (r.Kind == TStationInput::Frame && r.Code == code) {
        out.push_back(r.Payload);
      }
    }
    return out;
  }

  QTemporaryDir FDir;
  std::unique_ptr<TDoorStationSim> FSim;
};

// Three rows. The second has no owner name, and the download tests show that it is not sent as a
// named row.
const std::vector<TRoomTableEntry> kRows = {
    {3, "101", "Smith", 1, 12},
    {4, "102", "", 0, 0},
    {5, "103", "Jones", 2, 7},
};

// lastGatewayID replaces only the last row's gateway. Its default, 7, keeps the row as it is in
// kRows, while 1000 makes the row unencodable. The file also sets ToneSelect 5 and WorkingMode 2,
// which the advanced test finds on the station.
QString WriteDeviceFile(const QTemporaryDir& dir,
                        const QString& projectName = QStringLiteral("Harbour View"),
                        int lastGatewayID = kRows.back().GatewayID) {
  TDevice_VKD27S device;
  device.SetProjectName(projectName);
  device.SetToneSelect(5);
  device.SetWorkingMode(2);
  TNameList list;
  for (const TRoomTableEntry& row : kRows) {
    list.push_back(std::make_unique<TNameListItem>());
    list.back()->SetRoomAddr(row.RoomAddr);
    list.back()->SetUserCode(row.UserCode);
    list.back()->SetOwnerName(row.OwnerName);
    list.back()->SetRouterID(row.RouterID);
    list.back()->SetGatewayID(row.GatewayID);
  }
  list.back()->SetGatewayID(lastGatewayID);
  device.SetNameList(list);
  const QString file = dir.filePath(QStringLiteral("site.ddx"));
  device.SaveToFile(file);
  return file;
}

TEST_F(StationCommandsTest, DownloadWritesInOrderWhatTheFlagsLeave) {
  const QString file = WriteDeviceFile(FDir);
  struct Case {
    QStringList Flags;
    QStringList Writes;
  };
  // The identity is read before the first exchange, to tell a station that returns in the
  // middle of the writes from the one they began with.
  const QStringList roomTable{"35", "33/3", "33/3"};
  // --advanced adds 39 before the 30 write and 40 after it. Turning all three parts off sends
  // nothing at all, not even the identity read.
  const Case cases[] = {
      {{}, QStringList{"31", "30", "33/0", "33/1"} + roomTable},
      {{"--advanced"}, QStringList{"31", "39", "30", "40", "33/0", "33/1"} + roomTable},
      {{"--no-params", "--no-tags"}, QStringList{"31"} + roomTable},
      {{"--no-params", "--no-tags", "--no-room-table"}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Flags.join(' ').toStdString());
    // The history is cleared for each case, so each list holds only that run's frames.
    FSim->ClearHistory();
    const CtlRun run = Run(QStringList{"download", file} + c.Flags);
    EXPECT_EQ(run.Status, 0) << run.Err.toStdString();
    EXPECT_EQ(Writes(), c.Writes);
  }
}

TEST_F(StationCommandsTest, DownloadNumbersNamedRowsInTheStationsEntryVersion) {
  const QString file = WriteDeviceFile(FDir);
  // The named rows are numbered 1 and 2 in packed decimal, skipping the unnamed kRows[1]. The
  // expected entries use version '1', the station's ParamVer, and the last argument true to match
  // --right-align.
  const CtlRun run = Run({"download", file, "--no-params", "--no-tags", "--right-align"});
  ASSERT_EQ(run.Status, 0) << run.Err.toStdString();
  const std::vector<QByteArray> sent = PayloadsOf(0x33);
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[0], "13" + IntToPackedDec(1, 2) + BuildRoomEntry(kRows[0], '1', true));
  EXPECT_EQ(sent[1], "13" + IntToPackedDec(2, 2) + BuildRoomEntry(kRows[2], '1', true));
}

// Every write is built and checked before the first is sent: a row the entry layout cannot
// carry, or a text with characters the code page lacks (unless allowed), leaves the station
// untouched.
TEST_F(StationCommandsTest, DownloadChecksEveryWriteBeforeSending) {
  // Row 3, Jones, gets GatewayID 1000. The error names the row, its owner, the value and the
  // field, and nothing is sent.
  const CtlRun unencodable = Run({"download", WriteDeviceFile(FDir, "Harbour View", 1000)});
  EXPECT_EQ(unencodable.Status, 1);
  EXPECT_TRUE(unencodable.Err.contains("Room table row 3 (Jones): the value 1000 of GatewayID"))
      << unencodable.Err.toStdString();
  EXPECT_EQ(Writes(), QStringList{});

  // Of "Novák Jiří" only ř is named as missing from the code page. Without --replace-unencodable
  // the run exits 1 and sends nothing.
  const QString file = WriteDeviceFile(FDir, QString::fromUtf8("Novák Jiří"));
  const CtlRun refused = Run({"download", file});
  EXPECT_EQ(refused.Status, 1);
  EXPECT_TRUE(refused.Err.contains(QString::fromUtf8("DevProjectName \"Novák Jiří\": ř")))
      << refused.Err.toStdString();
  EXPECT_EQ(Writes(), QStringList{});

  const CtlRun replaced = Run({"download", file, "--replace-unencodable"});
  ASSERT_EQ(replaced.Status, 0) << replaced.Err.toStdString();
  ASSERT_FALSE(PayloadsOf(0x33).empty());
  // With --replace-unencodable the download goes ahead, and ř reaches the station as '?'.
  EXPECT_EQ(PayloadsOf(0x33).front(), QByteArray("10") + QByteArray("Nov\xe1k Ji?\xed"));
}

// Values and texts the station does not take are named and refused before anything is sent
// (a 200-character tag is not acknowledged in time on the real line).
TEST_F(StationCommandsTest, DownloadRefusesValuesOutsideTheStationsLimitsBeforeSending) {
  TDevice_VKD27S device;
  // Both problems are reported in the same run, so the checks do not stop at the first. MonTime
  // must lie in 6 to 600, and the name must have at most 20 characters.
  device.SetMonTime(-1);
  device.SetDeviceName(QString(200, QLatin1Char('B')));
  const QString file = FDir.filePath(QStringLiteral("limits.ddx"));
  device.SaveToFile(file);
  const CtlRun run = Run({"download", file});
  EXPECT_EQ(run.Status, 1);
  EXPECT_TRUE(run.Err.contains("MonTime -1 is outside 6 to 600")) << run.Err.toStdString();
  EXPECT_TRUE(run.Err.contains("DeviceName has 200 characters, at most 20"));
  EXPECT_EQ(Writes(), QStringList{});
}

// The station's own texts reach a terminal with their control characters escaped.
TEST_F(StationCommandsTest, InfoEscapesControlCharactersOfTheStationsTexts) {
  // Escape and bell bytes in the hardware version. The expected output shows each one as \x
  // followed by two hex digits.
  FSim->WithStation([](TSimStation& s) { s.HardwareVersion = "HW\x1b]0;x\x07\x1b[2J"; });
  const CtlRun run = Run({"info"});
  ASSERT_EQ(run.Status, 0) << run.Err.toStdString();
  EXPECT_FALSE(run.Out.contains(QChar(0x1b)));
  EXPECT_FALSE(run.Out.contains(QChar(0x07)));
  EXPECT_TRUE(run.Out.contains("hardware version: HW\\x1b]0;x\\x07\\x1b[2J"))
      << run.Out.toStdString();
}

TEST_F(StationCommandsTest, AdvancedDownloadTakesTheFilesValuesOverTheStations) {
  // Values only the station holds, set so that the test can tell whether the download overwrote
  // them.
  FSim->WithStation([](TSimStation& s) {
    s.UnlockCode1 = "4321";
    s.InputMode = "12345678";
    s.Language = 3;
  });
  const QString file = WriteDeviceFile(FDir);
  // All three parts are off, yet --advanced still writes. The station gets the file's ToneSelect 5
  // and WorkingMode 2 and keeps the values that WriteDeviceFile does not set.
  const CtlRun run =
      Run({"download", file, "--advanced", "--no-params", "--no-tags", "--no-room-table"});
  ASSERT_EQ(run.Status, 0) << run.Err.toStdString();
  FSim->WithStation([](TSimStation& s) {
    EXPECT_EQ(s.ToneSelect, 5);        // from the file
    EXPECT_EQ(s.WorkingMode, 2);       // from the file
    EXPECT_EQ(s.UnlockCode1, "4321");  // the station's own
    EXPECT_EQ(s.InputMode, "12345678");
    EXPECT_EQ(s.Language, 3);
  });
}

TEST_F(StationCommandsTest, UploadSavesTheFileAndPrintsWhatTheFileDoesNotCarry) {
  FSim->WithStation([](TSimStation& s) {
    // The station's only room table entry is kRows[0], at index 1.
    s.RoomTable[1] = BuildRoomEntry(kRows[0], '1', false);
    s.UnlockCode2 = "8765";
    s.TotalCallCount = 321;
  });
  const QString file = FDir.filePath(QStringLiteral("up.ddx"));
  // The JSON on standard output carries what the device file does not, such as the second unlock
  // code and the call count. Progress goes to standard error.
  const CtlRun run = Run({"--json", "upload", "-o", file});
  ASSERT_EQ(run.Status, 0) << run.Err.toStdString();
  const QJsonObject json = QJsonDocument::fromJson(run.Out.toUtf8()).object();
  EXPECT_EQ(json.value("Unlockcode2").toString(), "8765");
  EXPECT_EQ(json.value("TotalCallCount").toInt(), 321);
  EXPECT_EQ(json.value("ToneNames").toArray().size(), 4);
  EXPECT_EQ(json.value("ParamVersion").toString(), "1");
  EXPECT_EQ(json.value("NameLists").toArray().size(), 1);
  EXPECT_TRUE(run.Err.contains("upload: ")) << "no progress on standard error";

  TDevice_VKD27S loaded;
  // The saved file, loaded back, holds the same project name and the one row, with kRows[0]'s room
  // address 3.
  ASSERT_TRUE(loaded.LoadFromFile(file));
  EXPECT_EQ(loaded.ProjectName(), json.value("DevProjectName").toString());
  ASSERT_EQ(loaded.NameList().size(), 1u);
  EXPECT_EQ(loaded.NameList()[0]->RoomAddr(), 3);
}

TEST_F(StationCommandsTest, InfoPrintsOneObject) {
  // One card in the station gives CardCount 1. The voltage is compared to within 0.001.
  FSim->WithStation([](TSimStation& s) { s.Cards = {{1001, 1}}; });
  const CtlRun run = Run({"--json", "info"});
  ASSERT_EQ(run.Status, 0) << run.Err.toStdString();
  const QJsonObject json = QJsonDocument::fromJson(run.Out.toUtf8()).object();
  EXPECT_EQ(json.value("Model").toString(), "VKD27S");
  EXPECT_NEAR(json.value("StandbyVoltage").toDouble(), 18.316, 1e-3);
  EXPECT_TRUE(json.value("HaveAccess").toBool());
  EXPECT_EQ(json.value("CardCount").toInt(), 1);
}

TEST_F(StationCommandsTest, ExitStatuses) {
  struct Case {
    const char* Name;
    QStringList Args;
    int Status;
  };
  // Argument errors give status 2 even when the named file does not exist ("x.ddx"). A missing
  // file with valid arguments gives status 1.
  const Case cases[] = {
      {"upload without a file", {"upload"}, 2},
      {"download of a missing file", {"download", FDir.filePath("none.ddx")}, 1},
      {"unknown download option", {"download", "x.ddx", "--fast"}, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    EXPECT_EQ(Run(c.Args).Status, c.Status);
  }
  // When probes go unanswered, the tool exits 3 and never sends the 0x31 request.
  FSim->SetAnswerProbes(false);
  const CtlRun silent = Run({"info"});
  EXPECT_EQ(silent.Status, 3);
  EXPECT_TRUE(PayloadsOf(0x31).empty()) << "nothing is sent without a station";
}

}  // namespace
