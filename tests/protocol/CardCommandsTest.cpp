/*
 * Tests the packing and unpacking of card commands in both directions: card numbers as four packed
 * bytes, user codes as two bytes, request payloads for each command, and how card-block and
 * summary replies are read. Requests are built, packed with DoPacking and compared byte for byte,
 * while replies go through ReceiveAs with hand-built payloads. The tests cover rejected numbers,
 * the card limit for each command, empty and truncated entries, and the cap on the last block.
 */
#include <gtest/gtest.h>

#include "ProtocolTestSupport.h"
#include "common/Errors.h"
#include "protocol/CardCommands.h"

namespace {

struct CodeCase {
  QString text;
  QByteArray bytes;
  QString readBack;
};

TEST(CardNumber, PackedFourBytesBothWays) {
  // Each case packs the text and reads the bytes back; readBack differs from text where the reader
  // pads the number, as with "0" becoming "00000000".
  const CodeCase cases[] = {{"12345678", Hex("42 64 86 A8"), "12345678"},
                            {"16777215", Hex("46 A7 A2 45"), "16777215"},
                            {"0", Hex("30 30 30 30"), "00000000"},
                            {"00012345", Hex("30 31 53 75"), "00012345"}};
  for (const CodeCase& c : cases) {
    EXPECT_EQ(CardNoToBytes(c.text).toHex(' '), c.bytes.toHex(' ')) << c.text.toStdString();
    EXPECT_EQ(BytesToCardNo(c.bytes), c.readBack);
  }
}

TEST(UserCode, TwoBytesWith32And0Swapped) {
  const CodeCase cases[] = {{"101", Hex("30 95"), "101"},    {"32", Hex("30 30"), "32"},
                            {"0", Hex("30 C9"), "00"},       {"05", Hex("30 35"), "05"},
                            {"300", Hex("31 5C"), "300"},    {"210", Hex("30 02"), "210"},
                            {"65535", Hex("2F 2F"), "65535"}};
  for (const CodeCase& c : cases) {
    EXPECT_EQ(RoomNoToBytes(c.text).toHex(' '), c.bytes.toHex(' ')) << c.text.toStdString();
    EXPECT_EQ(BytesToRoomNo(c.bytes), c.readBack);
  }
}

// Nothing reaches the station from a card or user code that is not a number it can hold:
// the packing fails and leaves no payload.
TEST(CardEncodeError, BadNumbersFailThePacking) {
  const struct {
    const char* cardNo;
    const char* roomNo;
  } cases[] = {{"12a", "01"},       {"", "01"},    {"-1", "01"}, {" 1", "01"},
               {"123456789", "01"}, {"1.5", "01"}, {"1", "x"},   {"1", ""},
               {"1", "65536"},      {"1", "-3"},   {"1", "0x10"}};
  for (const auto& c : cases) {
    TDeviceCmd_C4_S cmd;
    // A valid card goes first, so the check shows that one bad entry discards the whole payload
    // and not just that entry.
    cmd.AddCard("12345678", "01");
    cmd.AddCard(c.cardNo, c.roomNo);
    EXPECT_THROW(cmd.DoPacking(), EEncodeError) << c.cardNo << " / " << c.roomNo;
    EXPECT_TRUE(cmd.CmdData().isEmpty());
  }
  TDeviceCmd_C5_S master;
  master.SetMCard_Add("card");
  EXPECT_THROW(master.DoPacking(), EEncodeError);
  TDeviceCmd_C3_S del;
  del.AddCard("99999999x");
  EXPECT_THROW(del.DoPacking(), EEncodeError);
}

TEST(CardRequest, PayloadLayouts) {
  TDeviceCmd_C4_S add;
  add.AddCard("12345678", "101");
  add.DoPacking();
  // The expected payload is the version byte, a count byte for one card, the four card bytes for
  // 12345678 and the two bytes for user code 101.
  EXPECT_EQ(add.CmdData().toHex(' '), Hex("30 31 42 64 86 A8 30 95").toHex(' '));

  TDeviceCmd_C3_S del;
  del.AddCard("12345678");
  del.AddCard("0");
  del.DoPacking();
  EXPECT_EQ(del.CmdData().toHex(' '), Hex("30 32 42 64 86 A8 30 30 30 30").toHex(' '));

  // Frame number 66 travels as 0x30 + 66 = 0x72.
  EXPECT_EQ(Packed<TDeviceCmd_C1_S>([](auto& c) { c.SetFrameNo(66); }), Hex("30 72"));
  EXPECT_EQ(Packed<TDeviceCmd_C6_S>([](auto& c) { c.SetMCard_Del("16777215"); }),
            Hex("30 46 A7 A2 45"));
  for (const QByteArray& versionOnly :
       {Packed<TDeviceCmd_C0_S>([](auto&) {}), Packed<TDeviceCmd_C2_S>([](auto&) {}),
        Packed<TDeviceCmd_C8_S>([](auto&) {}), Packed<TDeviceCmd_C9_S>([](auto&) {})}) {
    // These four requests have no fields, so only the version byte is packed.
    EXPECT_EQ(versionOnly, Hex("30"));
  }
}

TEST(CardRequest, HoldsAtMost21Cards) {
  TDeviceCmd_C7_S cmd;
  for (int i = 0; i < kMaxCardsPerCmd; ++i) {
    cmd.AddCard(QString::number(i), "01");
  }
  EXPECT_THROW(cmd.AddCard("99", "01"), EEncodeError);
  EXPECT_EQ(cmd.CardCount(), kMaxCardsPerCmd);
  cmd.DoPacking();
  EXPECT_EQ(cmd.CmdData().size(), 2 + 6 * kMaxCardsPerCmd);
  // The count byte is offset by 0x30, so 21 cards give 0x45; the payload is 2 + 6 * 21 = 128
  // bytes.
  EXPECT_EQ(cmd.CmdData()[1], char(0x30 + 21));
  TDeviceCmd_C3_S del;
  for (int i = 0; i < kMaxCardsPerCmd; ++i) {
    del.AddCard(QString::number(i));
  }
  EXPECT_THROW(del.AddCard("99"), EEncodeError);
}

// A card list block as the station sends it: version, a byte not read, the block number,
// then six-byte entries.
QByteArray Block(int frameNo, const QByteArray& entries) {
  // For example, frameNo 4 puts the byte '4' (0x34) third; the "?" byte stands for the byte the
  // reader skips.
  return "0?" + QByteArray(1, char(0x30 + frameNo)) + entries;
}

// The station answers a block read with entries in the layout 0xC7 writes them. User code
// 210 travels as 30 02, a start marker the frame must escape.
TEST(CardRoundTrip, AddedCardsComeBackInABlock) {
  TDeviceCmd_C7_S add;
  add.AddCard("12345678", "101");
  add.AddCard("00000001", "32");
  add.AddCard("87654321", "0");
  add.AddCard("00000210", "210");
  add.DoPacking();
  // mid(2) drops the version and count bytes of the 0xC7 payload, leaving only the six-byte
  // entries for the block.
  const auto r = ReceiveAs<TDeviceCmd_C1_R>(0xC1, Block(4, add.CmdData().mid(2)));
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->FrameNo(), 4);
  ASSERT_EQ(r->CardCount(), add.CardCount());
  for (int i = 0; i < r->CardCount(); ++i) {
    // Card numbers come back padded with zeros to eight digits, so "32" stays "32" but card "1"
    // would read "00000001".
    EXPECT_EQ(r->CardNos(i), add.CardNos(i).rightJustified(8, '0'));
    // User code "0" comes back as "00", the same read-back as in the user code cases.
    EXPECT_EQ(r->RoomNos(i), add.RoomNos(i) == "0" ? "00" : add.RoomNos(i));
  }
}

TEST(CardBlock, SkipsEmptyEntriesAndNoCard) {
  const QByteArray card = Hex("42 64 86 A8 30 95");
  const QByteArray entries = Hex("30 30 30 31 FF FF") + card + Hex("30 30 30 32 FF FE") +
                             Hex("46 A7 A2 45 30 31") + card.left(5);  // last entry cut short
  const auto r = ReceiveAs<TDeviceCmd_C1_R>(0xC1, Block(0, entries));
  ASSERT_NE(r, nullptr);
  ASSERT_EQ(r->CardCount(), 1);
  EXPECT_EQ(r->CardNos(0), "12345678");
  EXPECT_EQ(r->RoomNos(0), "101");
}

TEST(CardBlock, LastBlockReadsAtMostTenEntries) {
  QByteArray entries;
  for (int i = 0; i < 12; ++i) {
    entries += CardNoToBytes(QString::number(i + 1)) + RoomNoToBytes("01");
  }
  // Block 66 is read as the last one and stops after ten of the twelve entries, while block 65
  // keeps all twelve.
  const auto last = ReceiveAs<TDeviceCmd_C1_R>(0xC1, Block(66, entries));
  ASSERT_NE(last, nullptr);
  EXPECT_EQ(last->CardCount(), 10);
  const auto other = ReceiveAs<TDeviceCmd_C1_R>(0xC1, Block(65, entries));
  ASSERT_NE(other, nullptr);
  EXPECT_EQ(other->CardCount(), 12);
}

TEST(CardRoundTrip, MasterCardsComeBackInTheSummary) {
  const QByteArray addMaster = Packed<TDeviceCmd_C5_S>([](auto& c) { c.SetMCard_Add("12345678"); });
  const QByteArray delMaster = Packed<TDeviceCmd_C6_S>([](auto& c) { c.SetMCard_Del("16777215"); });
  const auto r =
      ReceiveAs<TDeviceCmd_C0_R>(0xC0, Hex("30 31 30 45") + addMaster.mid(1) + delMaster.mid(1));
  ASSERT_NE(r, nullptr);
  EXPECT_TRUE(r->HavAccess());
  EXPECT_EQ(r->CardCount(), 15);
  EXPECT_EQ(r->MCard_Add(), "12345678");
  // The bytes packed from "16777215" are read here as no card.
  EXPECT_EQ(r->MCard_Del(), "00000000");  // "no card"
  const auto none = ReceiveAs<TDeviceCmd_C0_R>(0xC0, Hex("30 30 30 30") + QByteArray(8, '0'));
  ASSERT_NE(none, nullptr);
  EXPECT_FALSE(none->HavAccess());
}

TEST(CardAtReader, NoCardGivesEmptyNumber) {
  // The same bytes that the summary reads as no card give an empty number from the reader reply.
  const auto none = ReceiveAs<TDeviceCmd_C8_R>(0xC8, Hex("30 46 A7 A2 45"));
  ASSERT_NE(none, nullptr);
  EXPECT_TRUE(none->CardNo().isEmpty());
  const auto card = ReceiveAs<TDeviceCmd_C8_R>(0xC8, Hex("30 42 64 86 A8"));
  ASSERT_NE(card, nullptr);
  EXPECT_EQ(card->CardNo(), "12345678");
}

}  // namespace
