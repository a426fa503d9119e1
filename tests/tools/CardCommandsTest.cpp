// vkd27ctl cards, run as a process against a simulated station.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <memory>

#include "DoorStationSim.h"
#include "device/Device_VKD27S.h"
#include "support/FileSizeLimit.h"
#include "support/SimHarness.h"

namespace {

struct CtlRun {
  int Status = -1;
  QString Out;
  QString Err;
};

// Each test starts with three station cards, with user codes 1, 32 and 0, a master card for adding
// and none set for deleting.
class CardCommandsTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(FDir.isValid());
    ASSERT_NO_FATAL_FAILURE(StartSim(SimOptions(FDir), FSim));
    FSim->WithStation([](TSimStation& s) {
      s.Cards = {{10000001, 1}, {10000002, 32}, {10000003, 0}};
      s.MasterAdd = 12345678;
    });
    ASSERT_TRUE(QFileInfo::exists(Program())) << "vkd27ctl is not built beside the tests";
  }

  static QString Program() {
    return QCoreApplication::applicationDirPath() + QStringLiteral("/vkd27ctl");
  }

  // The automatic backups go below the test's folder.
  QString DataHome() const { return FDir.filePath(QStringLiteral("data")); }

  // XDG_DATA_HOME points into the test folder, so the automatic backups land there. A limit of 0
  // makes every file write of the child fail. Closing stdin leaves confirmation prompts
  // unanswered.
  CtlRun Run(const QStringList& args, rlim_t fileSizeLimit = RLIM_INFINITY) {
    QProcess process;
    SetFileSizeLimit(process, fileSizeLimit);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_DATA_HOME"), DataHome());
    process.setProcessEnvironment(env);
    process.start(Program(), QStringList{QStringLiteral("--port"), FSim->PortPath()} + args);
    process.closeWriteChannel();  // no terminal, no answers
    EXPECT_TRUE(process.waitForFinished(30000));
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
  }

  // Card numbers and user codes are shown as plain numbers, so "00000042" with code 7 reads
  // "42/7".
  QStringList StationCards() {
    return FSim->WithStation([](TSimStation& s) {
      QStringList out;
      for (const TSimCard& c : s.Cards) {
        out << QStringLiteral("%1/%2").arg(c.CardNo).arg(c.UserCode);
      }
      return out;
    });
  }

  QTemporaryDir FDir;
  std::unique_ptr<TDoorStationSim> FSim;
};

// Text output pads user codes to two digits and shows an unset master card as 00000000; the JSON
// output uses the keys CardCount, MCard_Add and Cards.
TEST_F(CardCommandsTest, ListPrintsCountMasterCardsAndCards) {
  const CtlRun text = Run({"cards", "list"});
  ASSERT_EQ(text.Status, 0) << text.Err.toStdString();
  EXPECT_EQ(text.Out,
            "cards: 3\nmaster card for adding: 12345678\nmaster card for deleting: 00000000\n"
            "10000001 01\n10000002 32\n10000003 00\n");
  const CtlRun json = Run({"--json", "cards", "list"});
  ASSERT_EQ(json.Status, 0);
  const QJsonObject o = QJsonDocument::fromJson(json.Out.toUtf8()).object();
  EXPECT_EQ(o["CardCount"].toInt(), 3);
  EXPECT_EQ(o["MCard_Add"].toString(), "12345678");
  EXPECT_EQ(o["Cards"].toArray().at(1).toObject()["UserCode"].toString(), "32");
}

TEST_F(CardCommandsTest, BackupThenRestoreBringsTheCardsBackAndKeepsAnAutomaticBackup) {
  const QString file = FDir.filePath(QStringLiteral("cards.acd"));
  const CtlRun backup = Run({"cards", "backup", "-o", file});
  ASSERT_EQ(backup.Status, 0) << backup.Err.toStdString();
  QString add, del;
  EXPECT_EQ(TDevice_VKD27S::LoadCardList(file, add, del).Count(), 3);
  EXPECT_EQ(add, "12345678");

  FSim->WithStation([](TSimStation& s) { s.Cards = {{55555555, 5}}; });
  // With no terminal and no --yes, restore exits with 2 and leaves the station untouched.
  const CtlRun refused = Run({"cards", "restore", file});
  EXPECT_EQ(refused.Status, 2) << "no terminal and no --yes";
  EXPECT_EQ(StationCards(), QStringList{"55555555/5"});

  // With --yes, the previous cards (55555555) are first saved to an automatic backup whose path
  // ends the output; --no-backup adds no second file to that folder.
  const CtlRun restore = Run({"cards", "restore", file, "--yes"});
  ASSERT_EQ(restore.Status, 0) << restore.Err.toStdString();
  EXPECT_EQ(StationCards(), QStringList({"10000001/1", "10000002/32", "10000003/0"}));
  // <data>/vkd27-config/CardBackups/cards-...-VKD27S.acd, named in the output.
  const qsizetype at = restore.Out.indexOf(DataHome());
  ASSERT_GE(at, 0) << restore.Out.toStdString();
  const QString named = restore.Out.mid(at).trimmed();
  ASSERT_TRUE(QFileInfo::exists(named)) << named.toStdString();
  EXPECT_EQ(TDevice_VKD27S::LoadCardList(named, add, del).Name(0), "55555555");

  const CtlRun noBackup = Run({"cards", "restore", file, "--yes", "--no-backup"});
  ASSERT_EQ(noBackup.Status, 0);
  EXPECT_FALSE(noBackup.Out.contains(DataHome()));
  EXPECT_EQ(QDir(QFileInfo(named).absolutePath()).entryList(QDir::Files).size(), 1);
}

// The erase waits for a backup written whole: cut short (a full disk), nothing is erased.
TEST_F(CardCommandsTest, EraseWithoutAWholeBackupIsRefused) {
  const QString file = FDir.filePath(QStringLiteral("two.acd"));
  TDevice_VKD27S::SaveCardList(TCardList(), "00000000", "00000000", file);
  for (const QStringList& args :
       {QStringList{"cards", "restore", file, "--yes"}, QStringList{"cards", "clear", "--yes"}}) {
    // The list file is written by the test process without the limit; only vkd27ctl runs under a
    // limit of 0. Both commands must exit with 1 and keep all three cards.
    const CtlRun run = Run(args, 0);
    EXPECT_EQ(run.Status, 1) << args.join(' ').toStdString() << "\n" << run.Out.toStdString();
    EXPECT_TRUE(run.Err.contains("were not erased")) << run.Err.toStdString();
    EXPECT_EQ(StationCards(), QStringList({"10000001/1", "10000002/32", "10000003/0"}));
  }
}

// clear destroys the same cards as restore: the same backup first, named in the output.
TEST_F(CardCommandsTest, ClearKeepsTheCardsInTheSharedBackupFolder) {
  // The backup lands in <data>/vkd27-config/CardBackups, the same folder that restore uses, and
  // holds all three cleared cards.
  const CtlRun run = Run({"cards", "clear", "--yes"});
  ASSERT_EQ(run.Status, 0) << run.Err.toStdString();
  EXPECT_TRUE(StationCards().isEmpty());
  const QString folder = DataHome() + QStringLiteral("/vkd27-config/CardBackups");
  const QStringList backups = QDir(folder).entryList(QDir::Files);
  ASSERT_EQ(backups.size(), 1);
  EXPECT_TRUE(run.Out.contains(folder + "/" + backups[0])) << run.Out.toStdString();
  QString add, del;
  EXPECT_EQ(TDevice_VKD27S::LoadCardList(folder + "/" + backups[0], add, del).Count(), 3);
}

TEST_F(CardCommandsTest, RefusedRestoreNamesTheAutomaticBackup) {
  const QString file = FDir.filePath(QStringLiteral("many.acd"));
  TCardList cards;
  for (int i = 0; i < 20; ++i) {
    auto card = std::make_unique<TCardItem>();
    card->SetCardNo(QString::number(13000000 + i));
    card->SetUserCode(QStringLiteral("01"));
    const QString name = card->CardNo();
    cards.Add(name, std::move(card));
  }
  TDevice_VKD27S::SaveCardList(cards, "00000000", "00000000", file);
  // With the station refusing a card write, restore exits with 1. It reports both the station's
  // message and its explanation of code 30, names the automatic backup, and leaves 15 cards.
  FSim->WithStation([](TSimStation& s) { s.RefuseCardWriteNo = 2; });
  const CtlRun run = Run({"cards", "restore", file, "--yes"});
  EXPECT_EQ(run.Status, 1);
  EXPECT_TRUE(run.Err.contains("Download failed,Please try again! Code:30"))
      << run.Err.toStdString();
  EXPECT_TRUE(run.Err.contains("The door station refused the request (answer code 30)."));
  EXPECT_TRUE(run.Err.contains(DataHome())) << run.Err.toStdString();
  EXPECT_EQ(StationCards().size(), 15);
}

// What a script must not take for success: a list naming one card twice is refused before
// the erase, and a backup read short of the station's count is written but called partial.
TEST_F(CardCommandsTest, RepeatedCardsAndShortReadsFail) {
  const QString twice = FDir.filePath(QStringLiteral("twice.acd"));
  TCardList cards;
  // Codes 05 and 00 both get card 00001234 and 07 gets 00004321, so rows 1 and 3 repeat a card;
  // the restore is refused before any erase, and three cards remain.
  for (const char* code : {"05", "07", "00"}) {
    auto card = std::make_unique<TCardItem>();
    card->SetCardNo(QLatin1String(code) == QLatin1String("07") ? "00004321" : "00001234");
    card->SetUserCode(QLatin1String(code));
    const QString name = card->CardNo();
    cards.Add(name, std::move(card));
  }
  TDevice_VKD27S::SaveCardList(cards, "00000000", "00000000", twice);
  const CtlRun restore = Run({"cards", "restore", twice, "--yes"});
  EXPECT_EQ(restore.Status, 1);
  EXPECT_TRUE(restore.Err.contains("Card No. 00001234 is in the list twice (rows 1 and 3)"))
      << restore.Err.toStdString();
  EXPECT_EQ(StationCards().size(), 3);

  // With two phantom cards, the station reports 5 cards but only 3 can be read. The backup exits
  // with 1, yet the file is still written with the 3 cards.
  FSim->WithStation([](TSimStation& s) { s.PhantomCards = 2; });
  const QString file = FDir.filePath(QStringLiteral("short.acd"));
  const CtlRun backup = Run({"cards", "backup", "-o", file});
  EXPECT_EQ(backup.Status, 1);
  EXPECT_TRUE(backup.Err.contains(QStringLiteral("\"%1\" is partial: the door station reported 5 "
                                                 "cards, but only 3 could be read")
                                      .arg(file)))
      << backup.Err.toStdString();
  QString add, del;
  EXPECT_EQ(TDevice_VKD27S::LoadCardList(file, add, del).Count(), 3);
}

TEST_F(CardCommandsTest, SingleCardsMasterCardsAndClear) {
  struct Step {
    QStringList Args;
    int Status;
  };
  // Adding the master card's number gives 1, and the other refused arguments give 2. User code 33
  // is outside 0 to 32. clear without --yes gives 2 as well.
  const Step steps[] = {
      {{"cards", "add", "00000042", "--user-code", "7"}, 0},
      {{"cards", "add", "12345678"}, 1},  // a master card's number
      {{"cards", "add", "16777215"}, 2},
      {{"cards", "add", "1234"}, 2},
      {{"cards", "add", "1", "--user-code", "33"}, 2},
      {{"cards", "delete", "10000001", "10000003"}, 0},
      {{"cards", "master", "--del", "11112222"}, 0},
      {{"cards", "clear"}, 2},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.Args.join(' ').toStdString());
    const CtlRun run = Run(s.Args);
    EXPECT_EQ(run.Status, s.Status) << run.Err.toStdString();
  }
  // Deleting 10000001 and 10000003 leaves 10000002, plus the added 00000042 with code 7.
  EXPECT_EQ(StationCards(), QStringList({"10000002/32", "42/7"}));
  const CtlRun master = Run({"cards", "master"});
  EXPECT_EQ(master.Out, "master card for adding: 12345678\nmaster card for deleting: 11112222\n");
  ASSERT_EQ(Run({"cards", "clear", "--yes"}).Status, 0);
  EXPECT_TRUE(StationCards().isEmpty());
}

TEST_F(CardCommandsTest, ScanPrintsEachCardHeldToTheReader) {
  QProcess process;
  process.start(Program(), {"--port", FSim->PortPath(), "cards", "scan", "--count", "2"});
  ASSERT_TRUE(process.waitForStarted());
  // Polls up to 500 times at 20 ms intervals, about ten seconds, for the nth C9 frame, so each
  // card is presented only after the tool has asked for a read.
  const auto waitForStarts = [&](size_t n) {
    for (int i = 0; i < 500; ++i) {
      size_t starts = 0;
      for (const TSimReceived& r : FSim->Received()) {
        starts += r.Kind == TStationInput::Frame && r.Code == 0xC9 ? 1 : 0;
      }
      if (starts >= n) {
        return true;
      }
      QThread::msleep(20);
    }
    return false;
  };
  ASSERT_TRUE(waitForStarts(1));
  FSim->PresentCard(1111);
  ASSERT_TRUE(waitForStarts(2));
  FSim->PresentCard(2222);
  ASSERT_TRUE(process.waitForFinished(30000));
  EXPECT_EQ(process.exitCode(), 0);
  // Each scanned number prints zero-padded to eight digits, and --count 2 ends the scan after the
  // second.
  EXPECT_EQ(QString::fromUtf8(process.readAllStandardOutput()), "00001111\n00002222\n");
}

}  // namespace

namespace {

// With 200 cards, listing may write at most 51 lines of progress to stderr, the last reaching
// "200/200", while stdout still starts with the count.
TEST_F(CardCommandsTest, LongReadsPrintAFewProgressLinesNotOneACard) {
  FSim->WithStation([](TSimStation& s) {
    s.Cards.clear();
    for (quint32 i = 0; i < 200; ++i) {
      s.Cards.append(TSimCard{10000001 + i, 1});
    }
  });
  const CtlRun run = Run({"cards", "list"});
  ASSERT_EQ(run.Status, 0) << run.Err.toStdString();
  EXPECT_LE(run.Err.count(QLatin1Char('\n')), 51);
  EXPECT_TRUE(run.Err.contains("cards list: 200/200")) << run.Err.toStdString();
  EXPECT_TRUE(run.Out.startsWith("cards: 200\n"));
}

}  // namespace
