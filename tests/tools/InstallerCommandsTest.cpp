// vkd27ctl diff, download --verify and provision, run as a process against a simulated
// station.
#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <memory>

#include "CtlProcess.h"
#include "DoorStationSim.h"
#include "device/Device_VKD27S.h"
#include "protocol/RoomTableCommands.h"

namespace {

// Fixture that runs vkd27ctl as a separate process against a simulated station whose link lies in
// a temporary folder. FSim is created only by StartSim, so every test must call StartSim before
// Run, Uploaded or FramesReceived, which dereference it.
class InstallerCommandsTest : public testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(FDir.isValid()); }

  // Any LinkPath in the given options is replaced by the folder's "tty", and the turnaround and
  // parameter version are fixed, so callers choose only the remaining options, as TwoStations
  // does. The station is then seeded with rows 1 to 3, with user codes 101 to 103 and owners
  // "Owner 1" to "Owner 3", built in entry version '1' to match ParamVer.
  void StartSim(TSimOptions options = {}) {
    options.LinkPath = FDir.filePath(QStringLiteral("tty"));
    options.TurnaroundMs = 2;
    options.ParamVer = '1';
    FSim = std::make_unique<TDoorStationSim>(options);
    QString error;
    ASSERT_TRUE(FSim->Start(&error)) << error.toStdString();
    FSim->WithStation([](TSimStation& s) {
      for (int k = 1; k <= 3; ++k) {
        s.RoomTable[k] = BuildRoomEntry(
            {k, QString::number(100 + k), QStringLiteral("Owner %1").arg(k), 0, k}, '1', false);
      }
    });
  }

  // Every call names the simulated port first. The third argument of RunCtl is the test folder's
  // "data", where the provision test later finds the card backups. A status of -1 means the
  // process did not finish within timeoutMs.
  CtlRun Run(const QStringList& args, int timeoutMs = 30000) {
    CtlRun run = RunCtl(QStringList{QStringLiteral("--port"), FSim->PortPath()} + args, timeoutMs,
                        FDir.filePath(QStringLiteral("data")));
    EXPECT_NE(run.Status, -1) << "vkd27ctl did not finish";
    return run;
  }

  // The station uploaded into a device file.
  QString Uploaded() {
    // Each call overwrites the same station.ddx, so a later upload replaces the file an earlier
    // one returned.
    const QString file = FDir.filePath(QStringLiteral("station.ddx"));
    const CtlRun run = Run({"upload", "-o", file});
    EXPECT_EQ(run.Status, 0) << run.Err.toStdString();
    return file;
  }

  // A card list file of three cards.
  QString CardFile() const {
    // The card numbers are also the list keys, so the three entries are distinct, and each card
    // has user code 05. The file lies in the test folder, outside "data", so the provision test
    // does not count it as a backup.
    TCardList cards;
    for (const char* number : {"10000001", "10000002", "10000003"}) {
      auto card = std::make_unique<TCardItem>();
      card->SetCardNo(QLatin1String(number));
      card->SetUserCode(QStringLiteral("05"));
      cards.Add(QLatin1String(number), std::move(card));
    }
    const QString file = FDir.filePath(QStringLiteral("cards.acd"));
    TDevice_VKD27S::SaveCardList(cards, QStringLiteral("00000000"), QStringLiteral("00000000"),
                                 file);
    return file;
  }

  // Counts the frames of one code among everything the simulation has received since it started or
  // since the last ClearHistory. Inputs that are not frames are skipped.
  int FramesReceived(quint8 code) const {
    int n = 0;
    for (const TSimReceived& r : FSim->Received()) {
      n += r.Kind == TStationInput::Frame && r.Code == code ? 1 : 0;
    }
    return n;
  }

  QTemporaryDir FDir;
  std::unique_ptr<TDoorStationSim> FSim;
};

// A device file with the given project name and one more named room table row than the
// simulated station holds.
QString EditedFile(const QString& from, const QString& to, int monTime) {
  // The rows are copied into a new list, because SetNameList is given a whole list. The new list
  // holds the uploaded rows plus a fourth with room address 9, user code 109 and owner "Newcomer",
  // for which the station has no entry. Callers pass monTime 45 against the station's 30.
  TDevice_VKD27S device;
  EXPECT_TRUE(device.LoadFromFile(from));
  device.SetMonTime(monTime);
  TNameList rows;
  for (const auto& row : device.NameList()) {
    rows.push_back(std::make_unique<TNameListItem>(*row));
  }
  rows.push_back(std::make_unique<TNameListItem>());
  rows.back()->SetRoomAddr(9);
  rows.back()->SetUserCode(QStringLiteral("109"));
  rows.back()->SetOwnerName(QStringLiteral("Newcomer"));
  device.SetNameList(rows);
  device.SaveToFile(to);
  return to;
}

// An upload compared straight back against its own station yields no difference and exit status 0.
TEST_F(InstallerCommandsTest, DiffOfTheStationsOwnFileFindsNothing) {
  StartSim();
  const CtlRun run = Run({"diff", Uploaded()});
  EXPECT_EQ(run.Status, 0) << run.Err.toStdString();
  EXPECT_EQ(run.Out, "the station holds what the file holds\n");
}

TEST_F(InstallerCommandsTest, DiffListsAChangedValueAndAnExtraRow) {
  StartSim();
  const QString file = EditedFile(Uploaded(), FDir.filePath(QStringLiteral("edited.ddx")), 45);

  // Status 4 marks that differences were found. The added row is the fourth and the station has
  // none, so it shows as "(none)" in text and as null in JSON.
  const CtlRun text = Run({"diff", file});
  EXPECT_EQ(text.Status, 4) << text.Err.toStdString();
  EXPECT_EQ(text.Out,
            "MonTime: file 45, station 30\n"
            "room table row 4: file UserCode=109 OwnerName=\"Newcomer\" RoomAddr=9 RouterID=0 "
            "GatewayID=0, station (none)\n");

  // The same comparison as JSON: "equal" is false, with one entry per difference in the order of
  // the text lines, and the values are given as strings.
  const CtlRun json = Run({"--json", "diff", file});
  EXPECT_EQ(json.Status, 4);
  const QJsonObject object = QJsonDocument::fromJson(json.Out.toUtf8()).object();
  EXPECT_FALSE(object.value("equal").toBool());
  const QJsonArray differences = object.value("differences").toArray();
  ASSERT_EQ(differences.size(), 2);
  EXPECT_EQ(differences.at(0).toObject(),
            (QJsonObject{{"name", "MonTime"}, {"file", "45"}, {"station", "30"}}));
  EXPECT_EQ(differences.at(1).toObject().value("row").toInt(), 4);
  EXPECT_TRUE(differences.at(1).toObject().value("station").isNull());
}

// One download-and-verify run: the field the simulated station drops on write, extra flags, and
// the line expected on standard error.
struct VerifyCase {
  const char* IgnoredField;  // the simulated station does not keep it
  QStringList Flags;
  QString Difference;  // the line on standard error; empty: verified
};

class VerifyTest : public InstallerCommandsTest, public testing::WithParamInterface<VerifyCase> {};

TEST_P(VerifyTest, DownloadVerifyReadsBackEverythingWritten) {
  StartSim();
  // IgnoredField is set before the upload. The edit then changes MonTime, DeviceName and
  // ToneSelect, so each case has a changed value that its station will not keep.
  FSim->WithStation([](TSimStation& s) { s.IgnoredField = GetParam().IgnoredField; });
  const QString file = EditedFile(Uploaded(), FDir.filePath(QStringLiteral("edited.ddx")), 45);
  TDevice_VKD27S device;
  device.LoadFromFile(file);
  device.SetDeviceName(QStringLiteral("Gate B"));
  device.SetToneSelect(3);
  device.SaveToFile(file);
  // Cleared so that the frame counts below cover only the download, not the upload.
  FSim->ClearHistory();

  const CtlRun run = Run(QStringList{"download", file, "--verify"} + GetParam().Flags);
  // Each part is read back once, the room table entry by entry; the identity is read once
  // before the writes, to tell a station that returns in their middle.
  EXPECT_EQ(FramesReceived(0x31), 2);
  // The 4 matches the four room table rows of the edited file: three seeded by StartSim plus the
  // added one.
  EXPECT_EQ(FramesReceived(0x36), 2 + 4);
  // An empty Difference means the station kept everything: status 0 and the verified message.
  // Otherwise the status is 4 and the exact line appears on standard error.
  if (GetParam().Difference.isEmpty()) {
    EXPECT_EQ(run.Status, 0) << run.Err.toStdString();
    EXPECT_TRUE(run.Out.contains("verified: the station holds what was written"))
        << run.Out.toStdString();
  } else {
    EXPECT_EQ(run.Status, 4) << run.Err.toStdString();
    EXPECT_TRUE(run.Err.contains(GetParam().Difference + "\n")) << run.Err.toStdString();
  }
}

// The kept case and ToneSelect pass --advanced so that ToneSelect is among the written values,
// while MonTime and DeviceName differ without it. DeviceName expects the station's previous "Door
// 1".
INSTANTIATE_TEST_SUITE_P(
    Fields, VerifyTest,
    testing::Values(VerifyCase{"", {"--advanced"}, ""},
                    VerifyCase{"MonTime", {}, "MonTime: file 45, station 30"},
                    VerifyCase{"DeviceName", {}, "DeviceName: file \"Gate B\", station \"Door 1\""},
                    VerifyCase{"ToneSelect", {"--advanced"}, "ToneSelect: file 3, station 1"}),
    [](const testing::TestParamInfo<VerifyCase>& info) {
      // Names each instance after its ignored field, or "Kept" when there is none, which gives
      // distinct, valid test names.
      return *info.param.IgnoredField ? std::string(info.param.IgnoredField) : "Kept";
    });

// The values reached the station; only their check failed, and the user is told so.
TEST_F(InstallerCommandsTest, DownloadVerifySaysTheValuesWereWrittenWhenTheReadBackFails) {
  StartSim();
  const QString file = EditedFile(Uploaded(), FDir.filePath(QStringLiteral("edited.ddx")), 45);
  // The fault is held back so the writes succeed, and the single truncated reply then breaks only
  // the read back.
  FSim->HoldFaultsUntil(0x36);  // the first tag read back
  FSim->SpoilReplies(1, TReplyFault::Truncated);

  const CtlRun run = Run({"--json", "download", file, "--verify"});
  // Status 1, not 4: the check could not be made, which differs from finding a difference. The
  // JSON still lists what was written, and the simulation holds the new MonTime of 45.
  EXPECT_EQ(run.Status, 1) << run.Err.toStdString();
  EXPECT_TRUE(run.Err.contains("vkd27ctl: written, but reading it back to check it failed: "))
      << run.Err.toStdString();
  const QJsonObject json = QJsonDocument::fromJson(run.Out.toUtf8()).object();
  EXPECT_FALSE(json.value("written").toArray().isEmpty()) << run.Out.toStdString();
  EXPECT_FALSE(json.value("readBackError").toString().isEmpty());
  EXPECT_EQ(FSim->WithStation([](TSimStation& s) { return s.MonTime; }), 45);
}

// One further station follows the first, so a provision with --count 2 meets two stations in turn.
// The quiet and away times are given to the simulation in milliseconds.
TSimOptions TwoStations() {
  TSimOptions options;
  options.NextStations = 1;
  options.NextStationQuietMs = 600;
  options.NextStationAwayMs = 1500;
  return options;
}

TEST_F(InstallerCommandsTest, ProvisionWritesStationAfterStation) {
  StartSim(TwoStations());
  const QString file = EditedFile(Uploaded(), FDir.filePath(QStringLiteral("edited.ddx")), 45);
  FSim->ClearHistory();

  // Twice the default timeout, because two stations are written one after the other.
  const CtlRun run = Run({"provision", file, "--cards", CardFile(), "--count", "2"}, 60000);
  EXPECT_EQ(run.Status, 0) << run.Err.toStdString();
  EXPECT_EQ(run.Out,
            "station 1: VKD27S, VKD27S-HW1.2 V2.05, done\n"
            "station 2: VKD27S, VKD27S-HW1.2 V2.05, done\n"
            "2 of 2 stations written\n");
  EXPECT_EQ(FramesReceived(0x35), 2);  // each room table written once
  // The second station is a fresh one, and holds the file now.
  FSim->WithStation([](TSimStation& s) {
    // After the run the simulation shows the second station, so these checks apply to it: the
    // file's MonTime, its four rows, and the three cards from CardFile.
    EXPECT_EQ(s.Serial, "2401000002");
    EXPECT_EQ(s.MonTime, 45);
    EXPECT_EQ(s.RoomTable.size(), 4u);
    EXPECT_EQ(s.Cards.size(), 3);
  });
  // Each station's own cards were saved before they were replaced.
  int backups = 0;
  // Only the "data" folder handed to vkd27ctl is searched. CardFile's cards.acd lies outside it,
  // so the two files found are one backup per station.
  for (QDirIterator it(FDir.filePath(QStringLiteral("data")), {QStringLiteral("*.acd")},
                       QDir::Files, QDirIterator::Subdirectories);
       it.hasNext(); it.next()) {
    ++backups;
  }
  EXPECT_EQ(backups, 2);
}

TEST_F(InstallerCommandsTest, ProvisionReportsAFailingStationAndGoesOn) {
  StartSim(TwoStations());
  const QString file = EditedFile(Uploaded(), FDir.filePath(QStringLiteral("edited.ddx")), 45);
  // The expected output shows that the second station drops MonTime as well. Provision goes on
  // after the first failure, and status 1 follows the failures.
  FSim->WithStation([](TSimStation& s) { s.IgnoredField = "MonTime"; });

  const CtlRun run = Run({"provision", file, "--count", "2"}, 60000);
  EXPECT_EQ(run.Status, 1);
  EXPECT_EQ(run.Out,
            "station 1: VKD27S, VKD27S-HW1.2 V2.05, failed: 1 values not kept\n"
            "station 2: VKD27S, VKD27S-HW1.2 V2.05, failed: 1 values not kept\n"
            "0 of 2 stations written\n");
  // The value that was not kept goes to standard error, while the per-station summary goes to
  // standard output.
  EXPECT_TRUE(run.Err.contains("MonTime: file 45, station 30")) << run.Err.toStdString();
}

TEST_F(InstallerCommandsTest, ProvisionRefusesABadCount) {
  StartSim();
  // A count of 0 is an argument error with status 2, like the other usage errors in these tests.
  EXPECT_EQ(Run({"provision", Uploaded(), "--count", "0"}).Status, 2);
}

}  // namespace

namespace {

// Restores the three cards of CardFile and checks that the tool reports three verified cards and
// that the station holds exactly three.
TEST_F(InstallerCommandsTest, CardsRestoreVerifyReadsTheCardStoreBack) {
  StartSim();
  const QString file = CardFile();
  const CtlRun run = Run({"cards", "restore", file, "--yes", "--no-backup", "--verify"});
  EXPECT_EQ(run.Status, 0) << run.Err.toStdString();
  EXPECT_TRUE(run.Out.contains("verified: the station holds the 3 cards written"))
      << run.Out.toStdString();
  FSim->WithStation([](TSimStation& s) { EXPECT_EQ(s.Cards.size(), 3); });
}

}  // namespace

namespace {

// vkd27ctl find: the ports where a station answers, among silent and missing ones.
TEST(FindCommandTest, NamesThePortWhereAStationAnswers) {
  // Two simulations in one temporary folder with default options. The second is made not to answer
  // probes, and the third path is never created.
  QTemporaryDir dir;
  std::vector<std::unique_ptr<TDoorStationSim>> sims;
  for (const char* name : {"station", "silent"}) {
    TSimOptions options;
    options.LinkPath = dir.filePath(QLatin1String(name));
    sims.push_back(std::make_unique<TDoorStationSim>(options));
    ASSERT_TRUE(sims.back()->Start());
  }
  sims[1]->SetAnswerProbes(false);
  const QString station = sims[0]->PortPath();
  const QString silent = sims[1]->PortPath();
  const QString missing = dir.filePath(QStringLiteral("ttyUSB9"));

  // The ports are given without --port. Only the answering one is printed, with parameter version
  // 0, because these simulations are started without a ParamVer. The status is 0 once a station is
  // found, even though another named port cannot be opened.
  const CtlRun text = RunCtl({"find", silent, station, missing});
  EXPECT_EQ(text.Status, 0) << text.Err.toStdString();
  EXPECT_EQ(text.Out, station + QStringLiteral(": VKD27S (parameter version 0)\n"));
  EXPECT_TRUE(text.Err.contains(missing)) << "a named port that cannot be opened says why";

  // With --json the result is an array holding one object per station found.
  const CtlRun json = RunCtl({"find", "--json", station, silent});
  ASSERT_EQ(json.Status, 0) << json.Err.toStdString();
  const QJsonArray found = QJsonDocument::fromJson(json.Out.toUtf8()).array();
  ASSERT_EQ(found.size(), 1);
  EXPECT_EQ(found[0].toObject().value(QStringLiteral("port")).toString(), station);
  EXPECT_EQ(found[0].toObject().value(QStringLiteral("model")).toString(), QStringLiteral("VKD27S"));

  // When no station is found the status is 1, standard output stays empty, and the silent port is
  // named on standard error.
  const CtlRun none = RunCtl({"find", silent});
  EXPECT_EQ(none.Status, 1);
  EXPECT_TRUE(none.Out.isEmpty());
  EXPECT_TRUE(none.Err.contains(silent));
}

}  // namespace
