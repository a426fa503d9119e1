/*
 * Drives the card operations against the simulated station: reading the card store out, restoring
 * a list (backup, erase, then writes of fifteen cards a frame), single card and master card
 * changes, and card reader polls. Each test checks the operation's result and also the requests
 * the simulator recorded, through PayloadsOf and the received-frame history. Helpers build card
 * lists, seed the simulator and decode frame numbers and card counts from payloads, and a wrapping
 * link fails chosen block reads. Card number checks and backup files are tested at the end without
 * a station.
 */
#include <QDir>
#include <QFileInfo>
#include <functional>

#include "StationFixture.h"
#include "common/Errors.h"
#include "device/Device_VKD27S.h"
#include "ops/CardBackup.h"
#include "ops/CardNoCheck.h"
#include "ops/CardOps.h"
#include "ops/DeviceOpError.h"
#include "support/FileSizeLimit.h"

namespace {

// Cards 12000001, 20000002, ... with user codes 1, 2, ...
TCardList MakeCards(int count) {
  TCardList cards;
  for (int i = 0; i < count; ++i) {
    auto card = std::make_unique<TCardItem>();
    card->SetCardNo(QString::number(12000001 + i));
    // Row i gets the number 12000001 + i and a two-digit user code 1 + i % 32: row 30 is 12000031
    // with code 31, row 31 gets 32, and row 32 wraps to 01.
    card->SetUserCode(QStringLiteral("%1").arg(1 + i % 32, 2, 10, QLatin1Char('0')));
    // The number is copied before the move below, after which card no longer holds the item.
    const QString name = card->CardNo();
    cards.Add(name, std::move(card));
  }
  return cards;
}

// Clears first, so seeding again within one test replaces the station's cards instead of adding to
// them; numbers start at 10000001 and user codes cycle from 1 to 32.
void SeedCards(TSimStation& s, int count) {
  s.Cards.clear();
  for (int i = 0; i < count; ++i) {
    s.Cards.append(TSimCard{10000001u + static_cast<quint32>(i), 1 + i % 32});
  }
}

// Frame numbers of the read requests.
std::vector<int> FrameNumbers(const std::vector<QByteArray>& payloads) {
  std::vector<int> out;
  for (const QByteArray& p : payloads) {
    // The second payload byte less 0x30 is the frame number, so frame 66 is carried as 0x72.
    out.push_back(static_cast<quint8>(p.at(1)) - 0x30);
  }
  return out;
}

std::vector<int> CardsPerWrite(const std::vector<QByteArray>& payloads) {
  std::vector<int> out;
  for (const QByteArray& p : payloads) {
    // The same byte of a write frame counts its cards, so a full frame of 15 carries 0x3F.
    out.push_back(static_cast<quint8>(p.at(1)) - 0x30);
  }
  return out;
}

// The station's link, with the next reads of card blocks failing as a damaged reply would.
class TFailingBlockReads final : public IDeviceLink {
 public:
  // inner is kept by reference and must outlive this wrapper; failures counts the block reads
  // still to fail.
  TFailingBlockReads(IDeviceLink& inner, int failures) : FInner(inner), FFailures(failures) {}
  TCmdExecuteResult Execute(const TBaseDeviceCmd& cmd) override {
    // Only block reads (0xC1) fail, each as a time-out result, until the count runs out; every
    // other command and every later block read reaches the station.
    if (cmd.CmdCode() == 0xC1 && FFailures > 0) {
      --FFailures;
      TCmdExecuteResult failed;
      failed.ExecuteTimeOut = true;
      return failed;
    }
    return FInner.Execute(cmd);
  }
  bool Linked() const override { return FInner.Linked(); }
  quint8 ParamVer() const override { return FInner.ParamVer(); }

 private:
  IDeviceLink& FInner;
  int FFailures;
};

class CardOpsTest : public StationTest {
 protected:
  // Backups go to a subfolder of the fixture's folder FDir, so each test counts only its own
  // backup files.
  QString BackupFolder() const { return FDir.filePath(QStringLiteral("backups")); }
};

TEST_P(CardOpsTest, UploadReadsEveryCardAndBothMasterCards) {
  FSim->WithStation([](TSimStation& s) {
    SeedCards(s, 31);
    s.Cards[0].UserCode = 32;
    s.Cards[1].UserCode = 0;
    s.MasterAdd = 12345678;
  });
  std::vector<TProgressState> states;
  TOpProgress progress([&](const TProgressState& s) { states.push_back(s); });
  const std::optional<TCardStore> store = UploadCardList(*FLink, progress);

  ASSERT_TRUE(store);
  ASSERT_EQ(store->Cards.Count(), 31);
  EXPECT_EQ(store->Cards.Name(0), "10000001");
  EXPECT_EQ(store->Cards.Object(0)->UserCode(), "32");
  EXPECT_EQ(store->Cards.Object(1)->UserCode(), "00");
  EXPECT_EQ(store->Cards.Object(30)->CardNo(), "10000031");
  EXPECT_EQ(store->Cards.Object(30)->UserCode(), "31");
  EXPECT_EQ(store->MCard_Add, "12345678");
  // No delete master card is set, which reads as eight zeros.
  EXPECT_EQ(store->MCard_Del, "00000000");
  // 31 cards take three block reads, 15 + 15 + 1, asked as frames 0 to 2.
  EXPECT_EQ(FrameNumbers(PayloadsOf(0xC1)), std::vector<int>({0, 1, 2}));
  ASSERT_FALSE(states.empty());
  // Progress is counted in cards, ending at the full count of 31.
  EXPECT_EQ(states.back().Max, 31);
  EXPECT_EQ(states.back().Position, 31);
  EXPECT_EQ(states.back().TipKey, "APP_Uploading ");
}

struct TReadCase {
  const char* Name;
  int Cards;
  int Phantom;  // counted by the summary, brought by no frame
  int Frames;   // read frames asked for
};

TEST_P(CardOpsTest, ReadFramesEndAtTheCountOrAtTheLastFrame) {
  // With one phantom card the summary counts 21 but only 20 arrive, so the read never reaches its
  // count and runs through all 67 frames, 0 to 66, the last frame of a 1000-card store (1000 / 15
  // rounded up); an empty store asks for no frame, and exactly 15 cards ask for one.
  const TReadCase cases[] = {
      {"empty store", 0, 0, 0},
      {"one frame full", 15, 0, 1},
      {"fewer cards than the count", 20, 1, 67},
  };
  for (const TReadCase& c : cases) {
    SCOPED_TRACE(c.Name);
    FSim->WithStation([&](TSimStation& s) {
      SeedCards(s, c.Cards);
      s.PhantomCards = c.Phantom;
    });
    FSim->ClearHistory();
    TOpProgress progress;
    const std::optional<TCardStore> store = UploadCardList(*FLink, progress);
    ASSERT_TRUE(store);
    EXPECT_EQ(store->Cards.Count(), c.Cards);
    EXPECT_EQ(store->Partial(), c.Phantom > 0) << "a read short of the count says so";
    const std::vector<int> frames = FrameNumbers(PayloadsOf(0xC1));
    ASSERT_EQ(static_cast<int>(frames.size()), c.Frames);
    // Frames are asked strictly in order from 0, with none repeated.
    for (int n = 0; n < c.Frames; ++n) {
      EXPECT_EQ(frames[n], n);
    }
  }
}

// One failed block read is repeated; two in a row end the reading.
TEST_P(CardOpsTest, ABlockReadIsRepeatedOnceAfterAFailure) {
  FSim->WithStation([](TSimStation& s) { SeedCards(s, 20); });
  TOpProgress progress;
  TFailingBlockReads once(*FLink, 1);
  const std::optional<TCardStore> store = UploadCardList(once, progress);
  ASSERT_TRUE(store);
  EXPECT_EQ(store->Cards.Count(), 20);
  EXPECT_FALSE(store->Partial());
  // Two failures in a row end the read with APP_UploadFail instead of giving back a partial store.
  TFailingBlockReads twice(*FLink, 2);
  try {
    UploadCardList(twice, progress);
    ADD_FAILURE() << "read";
  } catch (const EDeviceOpError& e) {
    EXPECT_EQ(e.Key(), QStringLiteral("APP_UploadFail"));
  }
}

// A count the station cannot hold is refused before any frame is read; a backup that would
// lack cards refuses the restore before the erase.
TEST_P(CardOpsTest, CountsThatDoNotHoldTogetherAreNotBelieved) {
  FSim->WithStation([](TSimStation& s) {
    SeedCards(s, 5);
    // 5 real and 4995 phantom cards make the summary report 5000, more than the 1000 a station
    // keeps.
    s.PhantomCards = 4995;
  });
  TOpProgress progress;
  try {
    UploadCardList(*FLink, progress);
    ADD_FAILURE() << "read";
  } catch (const EDeviceOpError& e) {
    EXPECT_EQ(e.Key(), QStringLiteral("APP_CardCountWrong"));
    EXPECT_TRUE(e.Message().startsWith(QStringLiteral("The door station reported 5000 cards")));
  }
  // No block read was sent: the count is refused as soon as the summary arrives.
  EXPECT_TRUE(PayloadsOf(0xC1).empty());

  // Now the summary says 7 while only 5 can be read, so the restore's backup read comes up short
  // and ends the restore.
  FSim->WithStation([](TSimStation& s) { s.PhantomCards = 2; });
  try {
    RestoreCardList(*FLink, MakeCards(3), BackupFolder(), "VKD27S", progress);
    ADD_FAILURE() << "restored";
  } catch (const EDeviceOpError& e) {
    EXPECT_EQ(e.Message(), QStringLiteral("The door station reported 7 cards, but only 5 could be "
                                          "read. Its cards were left as they were."));
  }
  // No erase went out, and the station keeps its 5 cards.
  EXPECT_TRUE(PayloadsOf(0xC2).empty());
  FSim->WithStation([](TSimStation& s) { EXPECT_EQ(s.Cards.size(), 5); });
}

TEST_P(CardOpsTest, RestoreBacksUpErasesAndWritesFifteenCardsAFrame) {
  FSim->WithStation([](TSimStation& s) {
    SeedCards(s, 3);
    s.MasterDel = 11112222;
  });
  const TCardList cards = MakeCards(31);
  std::vector<TProgressState> states;
  TOpProgress progress([&](const TProgressState& s) { states.push_back(s); });
  const QString backup = RestoreCardList(*FLink, cards, BackupFolder(), "VKD27S", progress);

  // 31 cards go out as frames of 15, 15 and 1, after a single erase.
  EXPECT_EQ(CardsPerWrite(PayloadsOf(0xC4)), std::vector<int>({15, 15, 1}));
  EXPECT_EQ(PayloadsOf(0xC2).size(), 1u);
  const auto received = FSim->Received();
  const auto first = [&](quint8 code) {
    return std::find_if(received.begin(), received.end(),
                        [&](const TSimReceived& r) { return r.Code == code; });
  };
  EXPECT_LT(first(0xC1), first(0xC2)) << "the backup is read before the erase";
  EXPECT_LT(first(0xC2), first(0xC4));
  FSim->WithStation([&](TSimStation& s) {
    ASSERT_EQ(s.Cards.size(), 31);
    EXPECT_EQ(s.Cards.last().CardNo, 12000031u);
    EXPECT_EQ(s.Cards.last().UserCode, 31);
  });
  ASSERT_FALSE(states.empty());
  EXPECT_EQ(states.back().Max, 6);
  EXPECT_EQ(states.back().Position, 6);
  EXPECT_EQ(states.back().TipKey, "APP_Downloading");

  // The backup holds what the station held before.
  ASSERT_TRUE(QFileInfo::exists(backup)) << backup.toStdString();
  EXPECT_TRUE(QFileInfo(backup).fileName().contains("VKD27S"));
  QString add, del;
  // The backup is read back with the device's own loader and holds the 3 cards present before the
  // erase, along with the delete master card set in the simulator.
  const TCardList saved = TDevice_VKD27S::LoadCardList(backup, add, del);
  ASSERT_EQ(saved.Count(), 3);
  EXPECT_EQ(saved.Name(2), "10000003");
  EXPECT_EQ(del, "11112222");
}

TEST_P(CardOpsTest, RefusedSecondWriteFrameKeepsTheFirstAndNamesTheBackup) {
  FSim->WithStation([](TSimStation& s) {
    SeedCards(s, 5);
    // The station refuses the second write frame; the first frame of 15 cards was already written
    // after the erase, which is why 15 cards remain.
    s.RefuseCardWriteNo = 2;
  });
  TOpProgress progress;
  try {
    RestoreCardList(*FLink, MakeCards(31), BackupFolder(), "VKD27S", progress);
    FAIL() << "the restore did not stop";
  } catch (const EDeviceOpError& e) {
    EXPECT_EQ(e.Key(), "APP_DownloadFail");
    // The station's refusal code travels as a suffix, and the message then names the saved backup
    // file.
    EXPECT_EQ(e.Suffix(), " Code:30");
    EXPECT_TRUE(e.Message().startsWith("Download failed,Please try again! Code:30\n"));
    EXPECT_EQ(e.NoteKey(), "APP_CardBackupSaved");
    const QStringList backups = QDir(BackupFolder()).entryList(QDir::Files);
    ASSERT_EQ(backups.size(), 1);
    EXPECT_TRUE(e.Message().contains(backups.first())) << e.Message().toStdString();
    EXPECT_TRUE(e.NoteArg().endsWith(backups.first()));
  }
  EXPECT_EQ(PayloadsOf(0xC4).size(), 2u) << "nothing is sent after the refused frame";
  FSim->WithStation([](TSimStation& s) { EXPECT_EQ(s.Cards.size(), 15); });
}

// Lists the station would refuse or keep only in part: each is refused, naming the card and
// its rows, while the station still holds its cards (no backup read, no erase).
TEST_P(CardOpsTest, RestoreRefusesAListItCannotTakeWholeBeforeErasingAnything) {
  FSim->WithStation([](TSimStation& s) { SeedCards(s, 4); });
  struct TCase {
    const char* Name;
    int Count;
    std::function<void(TCardList&)> Spoil;
    QString Message;
  };
  // Rows in the messages count from 1: object 4 is row 5, card 12000005, and objects 2 and 16 are
  // rows 3 and 17.
  const TCase cases[] = {
      {"letter in a number", 20, [](TCardList& c) { c.Object(17)->SetCardNo("12a45678"); },
       "Card No. must be composed of numbers! (12a45678)"},
      {"no-card mark", 20, [](TCardList& c) { c.Object(17)->SetCardNo("16777215"); },
       "Card No. outside the normal range! (16777215)"},
      {"short number", 20, [](TCardList& c) { c.Object(17)->SetCardNo("1234567"); },
       "Card No. length must be 8! (1234567)"},
      {"user code 99", 20, [](TCardList& c) { c.Object(4)->SetUserCode("99"); },
       "Card No. 12000005 (row 5) has the user code \"99\"; the door station takes 00 to 32. "
       "Nothing was sent."},
      {"user code x", 2, [](TCardList& c) { c.Object(1)->SetUserCode("x"); },
       "Card No. 12000002 (row 2) has the user code \"x\"; the door station takes 00 to 32. "
       "Nothing was sent."},
      {"a card twice", 20,
       [](TCardList& c) {
         c.Object(2)->SetCardNo("00001234");
         c.Object(2)->SetUserCode("05");
         // The repeated number is refused even though the two rows carry different user codes.
         c.Object(16)->SetCardNo("00001234");
         c.Object(16)->SetUserCode("00");
       },
       "Card No. 00001234 is in the list twice (rows 3 and 17). Nothing was sent."},
      {"1001 cards", 1001, [](TCardList&) {},
       "The list holds 1001 cards; the door station keeps at most 1000. Nothing was sent."},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TCardList cards = MakeCards(c.Count);
    c.Spoil(cards);
    TOpProgress progress;
    try {
      RestoreCardList(*FLink, cards, BackupFolder(), "VKD27S", progress);
      ADD_FAILURE() << "restored";
    } catch (const EDeviceOpError& e) {
      EXPECT_EQ(e.Cause(), EDeviceOpError::TCause::Refused);
      EXPECT_EQ(e.Message(), c.Message);
    }
  }
  // After all the cases, neither a backup read nor an erase was sent, and the 4 seeded cards
  // remain.
  EXPECT_TRUE(PayloadsOf(0xC1).empty());
  EXPECT_TRUE(PayloadsOf(0xC2).empty());
  FSim->WithStation([](TSimStation& s) { EXPECT_EQ(s.Cards.size(), 4); });
  // 1000 cards, the station's limit, pack into 67 write frames: 66 full ones of 15 and a last one
  // of 10.
  EXPECT_EQ(BuildCardWrites(MakeCards(1000)).size(), 67u) << "a full store is no refusal";
}

TEST_P(CardOpsTest, RestoreWithoutBackupAndEmptyListOnlyErases) {
  FSim->WithStation([](TSimStation& s) { SeedCards(s, 4); });
  TOpProgress progress;
  // With an empty backup folder no backup is read and an empty path comes back; with an empty list
  // no write frame goes out, so the erase is the only change.
  EXPECT_TRUE(RestoreCardList(*FLink, TCardList(), QString(), "VKD27S", progress).isEmpty());
  EXPECT_TRUE(PayloadsOf(0xC1).empty());
  EXPECT_TRUE(PayloadsOf(0xC4).empty());
  FSim->WithStation([](TSimStation& s) { EXPECT_TRUE(s.Cards.isEmpty()); });
  EXPECT_EQ(progress.State().Max, 3);
}

TEST_P(CardOpsTest, SingleCardsAndMasterCards) {
  FSim->WithStation([](TSimStation& s) { SeedCards(s, 2); });
  AddDeviceCard(*FLink, "00000042", "32");
  SetMasterCards(*FLink, "11111111", "22222222");
  DeleteDeviceCard(*FLink, "10000001");
  FSim->WithStation([](TSimStation& s) {
    ASSERT_EQ(s.Cards.size(), 2);
    EXPECT_EQ(s.Cards[0].CardNo, 10000002u);
    EXPECT_EQ(s.Cards[1].CardNo, 42u);
    EXPECT_EQ(s.Cards[1].UserCode, 32);
    EXPECT_EQ(s.MasterAdd, 11111111u);
    EXPECT_EQ(s.MasterDel, 22222222u);
  });
  const auto received = FSim->Received();
  std::vector<int> codes;
  for (const TSimReceived& r : received) {
    // Only complete frames in the card range count, so probes, bad frames and other commands on
    // the link stay out of the list.
    if (r.Kind == TStationInput::Frame && r.Code >= 0xC0 && r.Code <= 0xC9) {
      codes.push_back(r.Code);
    }
  }
  // Adding a card sends 0xC7, setting both master cards sends 0xC5 then 0xC6, and deleting a card
  // sends 0xC3.
  EXPECT_EQ(codes, std::vector<int>({0xC7, 0xC5, 0xC6, 0xC3}));
}

TEST_P(CardOpsTest, RefusalsCarryTheirCodeAndFailuresTheirMessage) {
  FSim->SetRefuse(true);
  // An operation that does not throw gives an empty pair, which no expectation below matches.
  const auto stopOf = [](const std::function<void()>& op) -> std::pair<QString, QString> {
    try {
      op();
    } catch (const EDeviceOpError& e) {
      return {e.Key(), e.Message()};
    }
    return {};
  };
  using P = std::pair<QString, QString>;
  EXPECT_EQ(stopOf([&] { AddDeviceCard(*FLink, "00000042", "01"); }),
            P("APP_DownloadFail", "Download failed,Please try again! Code:30"));
  EXPECT_EQ(stopOf([&] { SetMasterCards(*FLink, "11111111", "22222222"); }),
            P("APP_DownloadFail", "Download failed,Please try again! Code:30"));
  EXPECT_EQ(stopOf([&] { DeleteDeviceCard(*FLink, "10000001"); }),
            P("APP_DownloadFail", "Download failed,Please try again! Code:30"));
  EXPECT_EQ(stopOf([&] { ClearDeviceCards(*FLink); }),
            P("APP_ClearAccessDataFail", "Clear Access Data Failure,Please try again!"));
  // The refused 0xC5 ends SetMasterCards before its second frame.
  EXPECT_EQ(PayloadsOf(0xC6).size(), 0u) << "a refused master card for adding ends it";
  // Starting a scan reports a refusal by its return value, not by an exception.
  EXPECT_FALSE(StartCardScan(*FLink));
  FSim->SetRefuse(false);
  // Without an acknowledgement there is no refusal code, so the message ends without one.
  FSim->DropAcks(3);
  EXPECT_EQ(stopOf([&] { AddDeviceCard(*FLink, "00000042", "01"); }),
            P("APP_DownloadFail", "Download failed,Please try again!"));
}

TEST_P(CardOpsTest, ReaderReportsACardHeldToItOnce) {
  EXPECT_TRUE(StartCardScan(*FLink));
  EXPECT_TRUE(PollCardReader(*FLink).isEmpty());
  FSim->PresentCard(4321);
  // The number comes back padded to eight digits.
  EXPECT_EQ(PollCardReader(*FLink), "00004321");
  EXPECT_TRUE(StartCardScan(*FLink));
  // A card already reported is not reported again after a new scan.
  EXPECT_TRUE(PollCardReader(*FLink).isEmpty());
  ASSERT_EQ(PayloadsOf(0xC8).size(), 3u);
}

INSTANTIATE_TEST_SUITE_P(Version0, CardOpsTest, ::testing::Values('0'), VersionName);

// An adapter that hands every byte back changes nothing a restore writes or a backup reads.
class EchoingAdapterCardTest : public CardOpsTest {
 protected:
  // Turns on the simulator's echo of every byte; the rest of the fixture is the same as in
  // CardOpsTest.
  void Adjust(TSimOptions& options) override { options.Echo = true; }
};

TEST_P(EchoingAdapterCardTest, RestoreThenBackupGivesTheSameCards) {
  FSim->WithStation([](TSimStation& s) { SeedCards(s, 2); });
  TOpProgress progress([](const TProgressState&) {});
  const TCardList cards = MakeCards(31);
  RestoreCardList(*FLink, cards, BackupFolder(), "VKD27S", progress);
  // The read-back goes through the same echoing link as the restore.
  const std::optional<TCardStore> store = UploadCardList(*FLink, progress);

  ASSERT_TRUE(store);
  ASSERT_EQ(store->Cards.Count(), cards.Count());
  for (int i = 0; i < cards.Count(); ++i) {
    EXPECT_EQ(store->Cards.Name(i), cards.Name(i));
    EXPECT_EQ(store->Cards.Object(i)->UserCode(), cards.Object(i)->UserCode());
  }
  EXPECT_EQ(PayloadsOf(0xC2).size(), 1u) << "each frame reaches the station once";
}

INSTANTIATE_TEST_SUITE_P(Version0, EchoingAdapterCardTest, ::testing::Values('0'), VersionName);

struct TCardNoCase {
  const char* Text;
  const char* Key;  // empty: passes
};

class CardNoCheckTest : public ::testing::TestWithParam<TCardNoCase> {};

TEST_P(CardNoCheckTest, FrameOrder) {
  // The two master card numbers given here are 12345678 and 00000000, which is why those two cases
  // are refused with APP_UserManageCardSameError.
  const TOpMessage* m = CheckCardNo(GetParam().Text, "12345678", "00000000");
  EXPECT_EQ(m ? QString(m->Key) : QString(), GetParam().Key);
}

INSTANTIATE_TEST_SUITE_P(Cases, CardNoCheckTest,
                         ::testing::Values(TCardNoCase{"16777214", ""}, TCardNoCase{"00000001", ""},
                                           TCardNoCase{"16777215", "APP_CardNoRangeError"},
                                           TCardNoCase{"99999999", "APP_CardNoRangeError"},
                                           TCardNoCase{"1234567", "APP_CardNoLengthError"},
                                           TCardNoCase{"123456789", "APP_CardNoLengthError"},
                                           TCardNoCase{"12a45678", "APP_CardNoMustBeNumber"},
                                           TCardNoCase{"", "APP_InputCardNo"},
                                           TCardNoCase{"12345678", "APP_UserManageCardSameError"},
                                           TCardNoCase{"00000000", "APP_UserManageCardSameError"}));

TEST(CardNoCheck, DialogOrderComparesMasterCardsLast) {
  // A short master card number is a length error in the dialogs, a master card in the frame.
  EXPECT_EQ(QString(CheckEnteredCardNo("1234", "1234")->Key), "APP_CardNoLengthError");
  // CheckCardNo compares with the master cards before the length, so the same short number becomes
  // a master card clash.
  EXPECT_EQ(QString(CheckCardNo("1234", "1234", "")->Key), "APP_UserManageCardSameError");
  EXPECT_EQ(QString(CheckEnteredCardNo("11112222", "", "11112222")->Key),
            "APP_UserManageCardSameError");
  // Called with only the number and no master cards, a valid number passes.
  EXPECT_EQ(CheckEnteredCardNo("11112222"), nullptr);
  EXPECT_EQ(QString(CheckEnteredCardNo("")->Key), "APP_InputCardNo");
  // Spaces are trimmed and only the last eight characters are kept: " 123456789 " becomes
  // "23456789", while a shorter number stays whole.
  EXPECT_EQ(CutCardNo(" 123456789 "), "23456789");
  EXPECT_EQ(CutCardNo(" 1234567 "), "1234567");
}

TEST(CardBackup, KeepsTheNewestTwentyWithSafeNames) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  TCardStore store;
  store.MCard_Add = store.MCard_Del = "00000000";
  QStringList made;
  // Two more backups than kKeptCardBackups are saved, so exactly the two oldest must go.
  for (int i = 0; i < kKeptCardBackups + 2; ++i) {
    made << SaveCardBackup(dir.path(), "../VKD 27/S", store);
  }
  const QStringList kept = QDir(dir.path()).entryList(QDir::Files, QDir::Name);
  ASSERT_EQ(kept.size(), kKeptCardBackups);
  EXPECT_FALSE(kept.contains(QFileInfo(made[0]).fileName()));
  EXPECT_FALSE(kept.contains(QFileInfo(made[1]).fileName()));
  EXPECT_TRUE(kept.contains(QFileInfo(made.last()).fileName()));
  EXPECT_EQ(QFileInfo(made.last()).absolutePath(), QDir(dir.path()).absolutePath());
  // Each dot, slash and space in the device name becomes an underscore: "../VKD 27/S" turns into
  // "___VKD_27_S", and the file stays in the given folder.
  EXPECT_TRUE(made.last().endsWith("-___VKD_27_S.acd")) << made.last().toStdString();
}

// The backup guards an erase: one cut short by a full disk must fail and leave no file that
// looks like a backup.
TEST(CardBackup, BackupThatCannotBeWrittenWholeFailsAndLeavesNoFile) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  TCardStore store;
  // 40 cards make a backup too large for the limit of 100 used below.
  store.Cards = MakeCards(40);
  store.MCard_Add = store.MCard_Del = "00000000";
  const auto save = [&] {
    try {
      SaveCardBackup(dir.path(), "VKD27S", store);
      return true;
    } catch (const EVkdError&) {
      return false;
    }
  };
  // Under the limit the save fails and the helper is expected to return 1; without a limit it
  // succeeds and returns 0.
  EXPECT_EQ(RunUnderFileSizeLimit(100, save), 1);
  // The failed save leaves no file behind, not even a partial one.
  EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty());
  EXPECT_EQ(RunUnderFileSizeLimit(RLIM_INFINITY, save), 0);
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 1);
}

}  // namespace
