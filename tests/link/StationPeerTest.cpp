// The simulator's replies read by the PC's own command classes: two independent sides of
// the protocol have to agree.
#include "LinkFixture.h"
#include "protocol/DeviceCommands.h"

namespace {

// Sends the PC's own request classes through the communication thread to the simulated station and
// decodes each answer with the PC's reply classes, so both ends of a command must agree on its
// layout.
class StationPeerTest : public LinkTest {
 protected:
  // Executes a packed request that wants a reply; the reply as class R, or null.
  template <class R>
  std::unique_ptr<R> Ask(TBaseDeviceCmd& cmd) {
    // Ask marks every request as wanting a reply and packs it itself, so callers only fill in the
    // fields.
    cmd.SetWantReturnData(true);
    cmd.DoPacking();
    TCmdExecuteResult r = FThread->ExecuteCommand(cmd);
    // A failed execution is recorded but does not end Ask; what it returns then depends only on
    // the reply class below.
    EXPECT_TRUE(r.ExecuteSucc) << "code " << int(cmd.CmdCode());
    // A reply of any other class, or none at all, gives null; the reply then stays owned by r and
    // goes with it.
    auto* reply = dynamic_cast<R*>(r.ReturnCmd.get());
    if (reply == nullptr) {
      return nullptr;
    }
    // Ownership passes from the result to the returned pointer; without the release both would
    // delete the same reply.
    r.ReturnCmd.release();
    return std::unique_ptr<R>(reply);
  }

  // True only for a generic acknowledgement that reports success; a time-out, a reply of another
  // class or a refusal gives false.
  bool Done(TBaseDeviceCmd& cmd) {
    auto reply = Ask<TDeviceCmd_Ret>(cmd);
    return reply != nullptr && reply->Succeeded();
  }

  // The summary query, read here for the card count and the two master cards.
  std::unique_ptr<TDeviceCmd_C0_R> Summary() {
    TDeviceCmd_C0_S cmd;
    return Ask<TDeviceCmd_C0_R>(cmd);
  }
};

TEST_F(StationPeerTest, CardsWrittenAreReadBackWithTheirUserCodesAndMasterCards) {
  WaitLinked();
  TDeviceCmd_C2_S clear;
  ASSERT_TRUE(Done(clear));
  TDeviceCmd_C4_S add;
  add.AddCard(QStringLiteral("12345678"), QStringLiteral("101"));
  add.AddCard(QStringLiteral("00000001"), QStringLiteral("32"));
  add.AddCard(QStringLiteral("16777214"), QStringLiteral("00"));
  ASSERT_TRUE(Done(add));
  TDeviceCmd_C5_S master;
  master.SetMCard_Add(QStringLiteral("11111111"));
  ASSERT_TRUE(Done(master));

  auto summary = Summary();
  ASSERT_NE(summary, nullptr);
  EXPECT_EQ(summary->CardCount(), 3);
  EXPECT_EQ(summary->MCard_Add(), QStringLiteral("11111111"));
  EXPECT_EQ(summary->MCard_Del(), QStringLiteral("00000000"));  // none set

  // The block read returns the cards in the order they were added, each user code exactly as
  // written, "101" included.
  TDeviceCmd_C1_S block;
  auto cards = Ask<TDeviceCmd_C1_R>(block);
  ASSERT_NE(cards, nullptr);
  ASSERT_EQ(cards->CardCount(), 3);
  EXPECT_EQ(cards->CardNos(0), QStringLiteral("12345678"));
  EXPECT_EQ(cards->RoomNos(0), QStringLiteral("101"));
  EXPECT_EQ(cards->RoomNos(1), QStringLiteral("32"));
  EXPECT_EQ(cards->RoomNos(2), QStringLiteral("00"));

  TDeviceCmd_C3_S remove;
  remove.AddCard(QStringLiteral("00000001"));
  ASSERT_TRUE(Done(remove));
  EXPECT_EQ(Summary()->CardCount(), 2);
}

TEST_F(StationPeerTest, FullCardListIsPagedInBlocksWithTheLastOneShort) {
  WaitLinked();
  FSim->WithStation([](TSimStation& s) {
    for (int i = 0; i < TSimStation::kMaxCards; ++i) {
      // User codes cycle through 1 to 32: card 31 gets 32 and card 32 starts again at 1.
      s.Cards.append(TSimCard{20000000u + static_cast<quint32>(i), 1 + i % 32});
    }
  });
  // Blocks hold 15 cards: block 65 starts at card 65 × 15 = 975, and the last block, 66, starts at
  // 990 and holds the remaining 10 of the full store.
  const struct {
    int Block, Count;
    const char* First;
  } cases[] = {{0, 15, "20000000"}, {65, 15, "20000975"}, {66, 10, "20000990"}};
  for (const auto& c : cases) {
    TDeviceCmd_C1_S cmd;
    cmd.SetFrameNo(c.Block);
    auto reply = Ask<TDeviceCmd_C1_R>(cmd);
    ASSERT_NE(reply, nullptr) << c.Block;
    EXPECT_EQ(reply->FrameNo(), c.Block);
    ASSERT_EQ(reply->CardCount(), c.Count) << c.Block;
    EXPECT_EQ(reply->CardNos(0), QLatin1String(c.First));
  }
  TDeviceCmd_C4_S more;
  more.AddCard(QStringLiteral("30000000"), QStringLiteral("01"));
  EXPECT_FALSE(Done(more)) << "a full station refuses another card";
}

TEST_F(StationPeerTest, ReaderGivesThePresentedCardAndRefusalIsReported) {
  WaitLinked();
  TDeviceCmd_C9_S start;
  ASSERT_TRUE(Done(start));
  TDeviceCmd_C8_S poll;
  // Before a card is presented, the poll answers with an empty card number.
  EXPECT_EQ(Ask<TDeviceCmd_C8_R>(poll)->CardNo(), QString());
  FSim->PresentCard(87654321);
  EXPECT_EQ(Ask<TDeviceCmd_C8_R>(poll)->CardNo(), QStringLiteral("87654321"));

  FSim->SetRefuse(true);
  EXPECT_FALSE(Done(start));
}

TEST_F(StationPeerTest, DiagnosisTellsOnlineStationsFromOfflineOnes) {
  WaitLinked();
  // Only address 32 is taken offline, so address 3 keeps its online state.
  FSim->WithStation([](TSimStation& s) { s.Indoor[32].Online = false; });
  TDeviceCmd_97_S online;
  online.SetFDAddr(3);
  auto three = Ask<TDeviceCmd_97_R>(online);
  ASSERT_NE(three, nullptr);
  EXPECT_TRUE(three->Online());
  EXPECT_GT(three->StandByVoltage(), three->WorkVoltage());

  TDeviceCmd_97_S offline;
  offline.SetFDAddr(0);  // address 32
  auto last = Ask<TDeviceCmd_97_R>(offline);
  ASSERT_NE(last, nullptr);
  EXPECT_FALSE(last->Online());
  EXPECT_EQ(last->StandByVoltage(), 0.0);
}

TEST_F(StationPeerTest, AdvancedParametersWrittenAreReadBack) {
  WaitLinked();
  TDeviceCmd_40_S write;
  write.SetDoorplateMode(1);
  write.SetToneSelect(3);
  write.SetToneVoluem(7);
  write.SetTimeMode(0);
  write.SetRoomTableMode(1);
  write.SetUnlockCode1("4321");
  write.SetUnlockCode2("8765");
  write.SetInputMode("12345678");
  write.DoPacking();
  // The write is checked only by its execution result; no reply class is looked at.
  ASSERT_TRUE(FThread->ExecuteCommand(write).ExecuteSucc);

  TDeviceCmd_39_S read;
  auto reply = Ask<TDeviceCmd_39_R>(read);
  ASSERT_NE(reply, nullptr);
  EXPECT_EQ(reply->DoorplateMode(), 1);
  EXPECT_EQ(reply->ToneSelect(), 3);
  EXPECT_EQ(reply->ToneVoluem(), 7);
  EXPECT_EQ(reply->RoomTableMode(), 1);
  EXPECT_EQ(reply->Unlockcode1(), QStringLiteral("4321"));
  EXPECT_EQ(reply->InputMode(), QStringLiteral("12345678"));
  EXPECT_EQ(reply->Unlockcode2(), QStringLiteral("8765"));
  // MRAddr was never written and reads back as "00".
  EXPECT_EQ(reply->MRAddr(), QStringLiteral("00"));
}

}  // namespace
