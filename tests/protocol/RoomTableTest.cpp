/*
 * Tests the room-table and call-table wire codecs. BuildRoomEntryV0 and BuildRoomEntryV1 write an
 * entry, and ReadRoomEntryV0 and ReadRoomEntryV1 read it back. BuildRoomEntry and ReadRoomEntry
 * choose between the two by the version character '0' or '1'. The tests pin exact byte layouts,
 * the cutting of long texts, the number ranges that throw EEncodeError, and the short or garbled
 * input that throws EDecodeError. Round trips go through real commands: 0x33 requests read as 0x36
 * replies, and 0x82 writes read as 0x83 replies. Tests whose results depend on the single-byte
 * text encoding run inside a CodePageScope.
 */
#include <gtest/gtest.h>

#include "ProtocolTestSupport.h"
#include "common/Errors.h"
#include "protocol/ParamCommands.h"
#include "protocol/RoomTableCommands.h"

namespace {

// The fields in order are RoomAddr 3, UserCode "101", OwnerName "Smith", RouterID 1 and GatewayID
// 12, as the checks in RoomEntryV1 confirm.
const TRoomTableEntry kSmith{3, "101", "Smith", 1, 12};

// Produces little-endian UTF-16 with the low byte first, so "1" becomes 31 00; the version-1
// expectations are spelled with it.
QByteArray Utf16(const QString& text) {
  QByteArray out;
  for (const QChar c : text) {
    out += char(c.unicode() & 0xFF);
    out += char(c.unicode() >> 8);
  }
  return out;
}

// Version 0 is one address character, an 8-byte user code, a 20-byte name, one router character
// and two gateway bytes, 32 bytes in all. Version 1 is all UTF-16: address, router and gateway as
// three digits each, the user code and name padded to 8 and 20 characters. Bytes 22 to 61 of
// version 1 hold the name (6 bytes of address plus 16 of user code come first), which the
// right-align flag reverses. BuildRoomEntry with '0' ignores that flag.
TEST(RoomEntryBuild, WireLayoutsOfBothVersions) {
  CodePageScope cp("windows-1252");
  EXPECT_EQ(BuildRoomEntryV0(kSmith).toHex(' '),
            (QByteArray("3101     Smith               1") + Hex("30 42")).toHex(' '));
  const QByteArray v1 = Hex("30 00 30 00 33 00") + Utf16("101     ") +
                        Utf16("Smith               ") + Hex("30 00 30 00 31 00") +
                        Hex("30 00 31 00 32 00");
  EXPECT_EQ(BuildRoomEntryV1(kSmith, false).toHex(' '), v1.toHex(' '));
  QByteArray rightAligned = v1;
  rightAligned.replace(22, 40, Utf16("               htimS"));
  EXPECT_EQ(BuildRoomEntryV1(kSmith, true).toHex(' '), rightAligned.toHex(' '));
  EXPECT_EQ(BuildRoomEntry(kSmith, '0', true), BuildRoomEntryV0(kSmith));
  EXPECT_EQ(BuildRoomEntry(kSmith, '1', true), rightAligned);
}

// The user code is cut to 8 characters and the name to 20. In the version-0 bytes they sit at 1 to
// 28, after the address byte, and version 1 reads back the cut text.
TEST(RoomEntryBuild, CutsLongTextsToTheirFields) {
  CodePageScope cp("windows-1252");
  const TRoomTableEntry longer{1, "123456789", "An owner name of thirty letters", 0, 0};
  EXPECT_EQ(BuildRoomEntryV0(longer).mid(1, 28), "12345678An owner name of thi");
  const TRoomTableEntry back = ReadRoomEntryV1(BuildRoomEntryV1(longer, false));
  EXPECT_EQ(back.UserCode, "12345678");
  EXPECT_EQ(back.OwnerName, "An owner name of thi");
}

// Version "0" entries are read field by field at their byte positions: a name of multi-byte
// characters must not shift the router and gateway ids.
TEST(RoomEntryV0, MultiByteNamesReadBackAsWritten) {
  // In GBK each of these characters is two bytes. Ten of them fill the 20-byte name exactly; with
  // a leading "a" they need 21 bytes, so the last character is dropped rather than split.
  CodePageScope cp("GBK");
  const struct {
    TRoomTableEntry entry;
    QString ownerBack;
  } cases[] = {
      {{7, "A12", QString::fromUtf8("张三"), 2, 345}, QString::fromUtf8("张三")},
      {{9, "0801", QString::fromUtf8("张三李四王五赵六钱七"), 9, 9999},
       QString::fromUtf8("张三李四王五赵六钱七")},
      // 21 bytes: cut before the last whole character, never through it.
      {{9, "0801", QString::fromUtf8("a张三李四王五赵六钱七"), 0, 0},
       QString::fromUtf8("a张三李四王五赵六钱")},
  };
  for (const auto& c : cases) {
    const QByteArray bytes = BuildRoomEntryV0(c.entry);
    // The entry keeps its fixed size whatever the name's byte width, which is what lets the later
    // fields be read at fixed offsets.
    ASSERT_EQ(bytes.size(), kRoomEntrySizeV0);
    TRoomTableEntry expected = c.entry;
    expected.OwnerName = c.ownerBack;
    EXPECT_EQ(ReadRoomEntryV0(bytes), expected) << c.entry.OwnerName.toStdString();
  }
}

// Room addresses 80 to 111 are the bytes 0x80 to 0x9F, which a single-byte code page may
// map to characters far outside that range.
TEST(RoomEntryV0, EveryRoomAddressOfAByteReadsBack) {
  // The loop runs addresses 0 to 207, whose address byte is 0x30 plus the address, topping out at
  // 0xFF; the non-ASCII name also goes through the code page.
  CodePageScope cp("windows-1252");
  for (int addr = 0; addr <= 0xFF - 0x30; ++addr) {
    const TRoomTableEntry entry{addr, "9", QString::fromUtf8("Müller"), 3, 17};
    EXPECT_EQ(ReadRoomEntryV0(BuildRoomEntryV0(entry)), entry) << "address " << addr;
  }
}

// Version 1 reading returns the stored padding and the reversed name unchanged; trimming and
// reversal are left to the caller, as the wire test does.
TEST(RoomEntryV1, KeepsBlanksAndDoesNotUndoReversal) {
  const TRoomTableEntry plain = ReadRoomEntryV1(BuildRoomEntryV1(kSmith, false));
  EXPECT_EQ(plain.UserCode, "101     ");
  EXPECT_EQ(plain.OwnerName, "Smith               ");
  EXPECT_EQ(plain.RoomAddr, 3);
  EXPECT_EQ(plain.RouterID, 1);
  EXPECT_EQ(plain.GatewayID, 12);
  EXPECT_EQ(ReadRoomEntryV1(BuildRoomEntryV1(kSmith, true)).OwnerName, "               htimS");
}

// Version 0 accepts addresses up to 207 and gateways up to 9999. Version 1 has three digits per
// number, so 1000 is refused for the address and the gateway alike; negative values fail in both
// versions.
TEST(RoomEntry, NumbersThatDoNotFitAreRefused) {
  EXPECT_THROW(BuildRoomEntryV0({300, "1", "a", 0, 0}), EEncodeError);
  EXPECT_THROW(BuildRoomEntryV0({1, "1", "a", -1, 0}), EEncodeError);
  EXPECT_THROW(BuildRoomEntryV0({1, "1", "a", 0, 10000}), EEncodeError);
  EXPECT_THROW(BuildRoomEntryV1({1000, "1", "a", 0, 0}, false), EEncodeError);
  EXPECT_THROW(BuildRoomEntryV1({1, "1", "a", -1, 0}, false), EEncodeError);
  EXPECT_THROW(BuildRoomEntryV1({1, "1", "a", 0, 1000}, false), EEncodeError);
}

// Version 0 fails when it is one byte short, empty, or has a gateway byte 3A just above the digit
// range. Version 1 fails when it is one byte short or has "0x3" in its address digits.
// ReadRoomEntry with '1' refuses 40 bytes.
TEST(RoomEntry, ShortOrGarbledEntriesAreDecodeErrors) {
  CodePageScope cp("windows-1252");
  const QByteArray v0 = BuildRoomEntryV0(kSmith);
  const QByteArray v1 = BuildRoomEntryV1(kSmith, false);
  EXPECT_THROW(ReadRoomEntryV0(v0.chopped(1)), EDecodeError);
  EXPECT_THROW(ReadRoomEntryV0({}), EDecodeError);
  EXPECT_THROW(ReadRoomEntryV0(v0.left(30) + Hex("3A 30")), EDecodeError);
  EXPECT_THROW(ReadRoomEntryV1(v1.chopped(1)), EDecodeError);
  EXPECT_THROW(ReadRoomEntryV1(Utf16("0x3") + v1.mid(6)), EDecodeError);
  EXPECT_THROW(ReadRoomEntry(v1.left(40), '1'), EDecodeError);
}

// The name becomes the test-name suffix via PrintTo and the lambda of INSTANTIATE_TEST_SUITE_P;
// version is the character '0' or '1' sent as the parameter version.
struct WireCase {
  const char* name;
  quint8 version;
  bool rightAlign;
};

void PrintTo(const WireCase& c, std::ostream* os) {
  *os << c.name;
}

class RoomEntryOverTheWire : public ::testing::TestWithParam<WireCase> {};

// Written with 0x33 and answered by the station in 0x36 with the same bytes. The name holds
// characters whose UTF-16 bytes are the frame markers 02 (Ă) and 03 (ă).
TEST_P(RoomEntryOverTheWire, EntryReadsBackAsWritten) {
  // windows-1250 has single bytes for Ă, ă and ş, so version 0 can carry the name too; address 101
  // and gateway 250 fit both versions' ranges.
  CodePageScope cp("windows-1250");
  const WireCase& c = GetParam();
  const TRoomTableEntry entry{101, "2001", QString::fromUtf8("Ăn Tămaş"), 4, 250};
  TDeviceCmd_33_S req;
  req.SetParamVer(c.version);
  req.SetFrameType(ItemType::kRoomTable);
  req.SetNameListAddr(9);
  req.SetNameStr(BuildRoomEntry(entry, c.version, c.rightAlign));
  req.DoPacking();
  // The request's packed data is parsed as a 0x36 reply, standing for a station that answers with
  // the bytes it stored.
  const auto reply = ReceiveAs<TDeviceCmd_36_R>(0x36, req.CmdData());
  ASSERT_NE(reply, nullptr);
  EXPECT_EQ(reply->NameListAddr(), 9);
  TRoomTableEntry back = ReadRoomEntry(reply->NameStr(), reply->ParamVer());
  // Version 1 arrives padded and, when right-aligned, reversed. After that is checked, the user
  // code is trimmed and the name is restored, so the remaining fields compare with the one
  // equality check.
  if (c.version != '0') {
    EXPECT_EQ(back.OwnerName.trimmed(),
              c.rightAlign ? QString::fromUtf8("şamăT nĂ") : entry.OwnerName);
    back.UserCode = back.UserCode.trimmed();
    back.OwnerName = entry.OwnerName;
  }
  EXPECT_EQ(back, entry);
}

INSTANTIATE_TEST_SUITE_P(Versions, RoomEntryOverTheWire,
                         ::testing::Values(WireCase{"Version0", '0', false},
                                           WireCase{"Version1", '1', false},
                                           WireCase{"Version1RightAligned", '1', true}),
                         [](const auto& info) { return std::string(info.param.name); });

// A user code is right-aligned in 8 characters and followed by '0'. Room "1A" packs as the byte
// 4A, that is 0x30 plus 0x1A, followed by FF. Nine bytes are too short to read.
TEST(CallTableItem, PacksAndReadsBack) {
  const TCallTableItem item("12", "1A");
  const QByteArray pack = item.GetPack();
  EXPECT_EQ(pack.toHex(' '), (QByteArray("      120") + Hex("4A FF")).toHex(' '));
  TCallTableItem back;
  back.SetPack(pack);
  EXPECT_EQ(back.UserCode(), "12");
  EXPECT_EQ(back.RoomAddr(), "1A");
  const auto clone = back.Clone();
  EXPECT_EQ(clone->UserCode(), "12");
  EXPECT_EQ(clone->RoomAddr(), "1A");
  EXPECT_THROW(back.SetPack(pack.left(9)), EDecodeError);
}

TEST(CallTableItem, RefusesWhatItCannotPack) {
  // The refused inputs are non-hex text, an empty string and a negative value. "D0" is refused
  // because 0x30 plus 0xD0 passes 0xFF; lowercase "9f" is accepted and gives CF.
  for (const char* addr : {"1G", "", "D0", "-1"}) {
    EXPECT_THROW(TCallTableItem("12", addr).GetPack(), EEncodeError) << addr;
  }
  EXPECT_EQ(TCallTableItem("12", "9f").GetPack()[9], char(0xCF));
  // A ninth character would shift every following item of the table.
  EXPECT_THROW(TCallTableItem("123456789", "01").GetPack(), EEncodeError);
}

// Start position 5 packs as 30 30 35, followed by the item count '2' and then each item at
// kPackSize bytes. Parsing the same bytes as a 0x83 reply returns both items.
TEST(CallTable, WrittenItemsReadBack) {
  TDeviceCmd_82_S write;
  write.SetStartPos(5);
  write.AddItem("12", "1A");
  write.AddItem("8", "03");
  write.DoPacking();
  EXPECT_EQ(write.CmdData().left(4), Hex("30 30 35 32"));
  ASSERT_EQ(write.CmdData().size(), 4 + 2 * TCallTableItem::kPackSize);

  const auto read = ReceiveAs<TDeviceCmd_83_R>(0x83, write.CmdData());
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(read->StartPos(), 5);
  ASSERT_EQ(read->ItemCount(), 2);
  EXPECT_EQ(read->Item(0).UserCode(), "12");
  EXPECT_EQ(read->Item(0).RoomAddr(), "1A");
  EXPECT_EQ(read->Item(1).UserCode(), "8");
  EXPECT_EQ(read->Item(1).RoomAddr(), "03");

  // A failed packing leaves CmdData empty rather than partly filled.
  TDeviceCmd_82_S bad;
  bad.AddItem("1", "ZZ");
  EXPECT_THROW(bad.DoPacking(), EEncodeError);
  EXPECT_TRUE(bad.CmdData().isEmpty());
}

TEST(CallTable, RequestsAndCountReply) {
  // Start position 17 packs as 30 30 47, the last byte being 0x30 plus 17, as 5 gave 35. The 0x84
  // and 0x85 requests are the single byte 30.
  EXPECT_EQ(Packed<TDeviceCmd_83_S>([](auto& c) { c.SetStartPos(17); }), Hex("30 30 47"));
  EXPECT_EQ(Packed<TDeviceCmd_84_S>([](auto&) {}), Hex("30"));
  EXPECT_EQ(Packed<TDeviceCmd_85_S>([](auto&) {}), Hex("30"));
  // The reply "30 30 31 30" carries start position 1 and a count of 0; the 0x84 reply digits "102"
  // give the table count 102.
  const auto empty = ReceiveAs<TDeviceCmd_83_R>(0x83, Hex("30 30 31 30"));
  ASSERT_NE(empty, nullptr);
  EXPECT_EQ(empty->ItemCount(), 0);
  const auto count = ReceiveAs<TDeviceCmd_84_R>(0x84, Hex("30 31 32"));
  ASSERT_NE(count, nullptr);
  EXPECT_EQ(count->TableCount(), 102);
}

}  // namespace
