/*
 * Checks parameter requests against their payload bytes and parameter replies against the values
 * read back. Request vectors pack a command through Packed after a fill function sets its fields.
 * Encode-error cases spoil one field of a packed request and expect EEncodeError with the payload
 * cleared. Reply tests reuse request payloads as station answers, because 0x31, 0x36 and 0x39
 * answer in the layouts 0x30, 0x33 and 0x40 write. They pass through ReceiveAs, which yields null
 * when any step refuses the frame.
 */
#include <gtest/gtest.h>

#include <QDateTime>
#include <functional>

#include "ProtocolTestSupport.h"
#include "common/Errors.h"
#include "protocol/ParamCommands.h"

namespace {

// A fixed moment for DoPackingAt, so the clock bytes in the 0x40 vectors do not depend on when the
// test runs.
const QDateTime kSundayMorning(QDate(2024, 1, 7), QTime(9, 5, 42));

// Each value fits its field. BasicReply reuses these fields, so the read-back test expects exactly
// these numbers, and each encode-error case overrides one of them.
void FillBasic(TDeviceCmd_30_S& c) {
  c.SetMonTime(30);
  c.SetWaitTime(60);
  c.SetTalkTime(120);
  c.SetUnlockTime(5);
  c.SetMonSpeak(1);
  c.SetMonUnLock(0);
  c.SetUnlockRelay(1);
}

void FillAdvanced(TDeviceCmd_40_S& c) {
  c.SetDoorplateMode(1);
  c.SetToneSelect(3);
  c.SetToneVoluem(7);
  c.SetDateMode(2);
  c.SetTimeMode(1);
  c.SetQX_DCC(0);
  c.SetWorkingMode(4);
  c.SetUnlockCode1("1234");
  c.SetInputMode("12345678");
  c.SetRoomTableMode(1);
  c.SetUnlockCode2("9876");
  c.SetLanguage(5);
}

// The version byte decides the tail of the layout: '1' appends the language digit '5' and '0'
// omits it, as the two Advanced vectors show.
QByteArray PackAdvanced(quint8 version) {
  TDeviceCmd_40_S c;
  FillAdvanced(c);
  c.SetParamVer(version);
  c.DoPackingAt(kSundayMorning);
  return c.CmdData();
}

// pack is a function so that each case builds a fresh command only when the test runs.
struct RequestCase {
  const char* name;
  std::function<QByteArray()> pack;
  QByteArray payload;
};

void PrintTo(const RequestCase& c, std::ostream* os) {
  *os << c.name;
}

class ParamRequest : public ::testing::TestWithParam<RequestCase> {};

TEST_P(ParamRequest, PacksItsLayout) {
  EXPECT_EQ(GetParam().pack().toHex(' '), GetParam().payload.toHex(' '));
}

INSTANTIATE_TEST_SUITE_P(
    Vectors, ParamRequest,
    ::testing::Values(
        RequestCase{"BasicParameters", [] { return Packed<TDeviceCmd_30_S>(FillBasic); },
                    Hex("30 30 60 A1 A1 30 90 31 50 35 31 30 31 A1")},
        RequestCase{
            "SerialNumber",
            [] { return Packed<TDeviceCmd_32_S>([](auto& c) { c.SetSerial("1234ABCDEF"); }); },
            Hex("30 3C 52") + "ABCDEF"},
        RequestCase{"ProjectName",
                    [] {
                      // With no frame type set, the second byte is '0', the project-name layout.
                      return Packed<TDeviceCmd_33_S>([](auto& c) {
                        c.SetParamVer('1');
                        c.SetProjectName("Tower");
                      });
                    },
                    "10Tower"},
        RequestCase{"MapTypePaddedWithHashes",
                    [] {
                      // The map type fills ten characters, padded with '#', before the map string
                      // follows.
                      return Packed<TDeviceCmd_33_S>([](auto& c) {
                        c.SetFrameType(ItemType::kMap);
                        c.SetMapType("AB");
                        c.SetMapStr("xy");
                      });
                    },
                    "02AB########xy"},
        RequestCase{"RoomTableItem",
                    [] {
                      // Address 12 packs to 0x30 0x42, the same bytes ToneEntry12 gives index 12.
                      // The type byte 0x33 marks the room-table item.
                      return Packed<TDeviceCmd_33_S>([](auto& c) {
                        c.SetFrameType(ItemType::kRoomTable);
                        c.SetNameListAddr(12);
                        c.SetNameStr("abc");
                      });
                    },
                    Hex("30 33 30 42 61 62 63")},
        RequestCase{"ListCount",
                    [] {
                      return Packed<TDeviceCmd_34_S>(
                          [](auto& c) { c.SetReadType(ItemType::kToneName); });
                    },
                    Hex("30 34")},
        RequestCase{"DeviceNameIgnoresIndex",
                    [] {
                      // The device-name layout has no index, so 7 is dropped and the same two
                      // bytes follow the type byte 0x31.
                      return Packed<TDeviceCmd_36_S>([](auto& c) {
                        c.SetFrameType(ItemType::kDeviceName);
                        c.SetReadIndex(7);
                      });
                    },
                    Hex("30 31 A1 A1")},
        RequestCase{"ToneEntry12",
                    [] {
                      return Packed<TDeviceCmd_36_S>([](auto& c) {
                        c.SetFrameType(ItemType::kToneName);
                        c.SetReadIndex(12);
                      });
                    },
                    Hex("30 34 30 42")},
        RequestCase{"ModelQuery", [] { return Packed<TDeviceCmd_37_S>([](auto&) {}); }, Hex("30")},
        // Clock: year 24, month 1, day 7, 09:05, Sunday = 0; seconds are not sent.
        RequestCase{"AdvancedVersion0", [] { return PackAdvanced('0'); },
                    Hex("30 A1 31 A1 A1 33 37 32 31 30 34 A1 54 31 37 39 35 30") + "1234" +
                        "12345678" + "1" + "9876"},
        RequestCase{"AdvancedVersion1AddsLanguage", [] { return PackAdvanced('1'); },
                    Hex("31 A1 31 A1 A1 33 37 32 31 30 34 A1 54 31 37 39 35 30") + "1234" +
                        "12345678" + "1" + "9876" + "5"}),
    [](const auto& info) { return std::string(info.param.name); });

struct EncodeErrorCase {
  const char* name;
  std::function<void(TDeviceCmd_30_S&)> spoil;
};

void PrintTo(const EncodeErrorCase& c, std::ostream* os) {
  *os << c.name;
}

class BasicParamsEncodeError : public ::testing::TestWithParam<EncodeErrorCase> {};

// A value its field cannot hold fails the packing and leaves no payload, not even the one
// packed before.
TEST_P(BasicParamsEncodeError, FailsAndLeavesNoPayload) {
  TDeviceCmd_30_S c;
  FillBasic(c);
  c.DoPacking();
  // The first packing must succeed, so that the later empty payload proves the failing call
  // cleared it.
  ASSERT_FALSE(c.CmdData().isEmpty());
  GetParam().spoil(c);
  EXPECT_THROW(c.DoPacking(), EEncodeError);
  EXPECT_TRUE(c.CmdData().isEmpty());
}

// MonTime 10000 overflows its packed field. UnlockTime 100 overflows a one-byte packed field where
// 5 fits. The digit fields refuse both 300 and -1.
INSTANTIATE_TEST_SUITE_P(
    Fields, BasicParamsEncodeError,
    ::testing::Values(EncodeErrorCase{"PackedTooLarge", [](auto& c) { c.SetMonTime(10000); }},
                      EncodeErrorCase{"PackedNegative", [](auto& c) { c.SetTalkTime(-1); }},
                      EncodeErrorCase{"OneBytePackedTooLarge",
                                      [](auto& c) { c.SetUnlockTime(100); }},
                      EncodeErrorCase{"DigitBeyondByte", [](auto& c) { c.SetUnlockRelay(300); }},
                      EncodeErrorCase{"DigitNegative", [](auto& c) { c.SetMonSpeak(-1); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ParamEncodeError, OtherRequestsRefuseWhatTheyCannotSend) {
  TDeviceCmd_32_S serial;
  serial.SetSerial("AB34567890");
  EXPECT_THROW(serial.DoPacking(), EEncodeError);

  TDeviceCmd_33_S item;
  item.SetFrameType(ItemType::kRoomTable);
  // 10000 is refused here, while 300 packs in TextItemRoundTrip.
  item.SetNameListAddr(10000);
  EXPECT_THROW(item.DoPacking(), EEncodeError);

  TDeviceCmd_36_S read;
  read.SetFrameType(ItemType::kRoomTable);
  read.SetReadIndex(-1);
  EXPECT_THROW(read.DoPacking(), EEncodeError);

  TDeviceCmd_40_S adv;
  FillAdvanced(adv);
  // A year the clock field cannot hold is refused, and the payload is left empty as well.
  EXPECT_THROW(adv.DoPackingAt(QDateTime(QDate(2100, 1, 1), QTime(0, 0))), EEncodeError);
  EXPECT_TRUE(adv.CmdData().isEmpty());
}

// The station answers 0x31 with the basic parameters at the positions 0x30 writes them.
QByteArray BasicReply(quint8 version, int rawStandby, int rawWork) {
  TDeviceCmd_30_S req;
  FillBasic(req);
  req.SetParamVer(version);
  req.DoPacking();
  // The first 13 bytes of the 0x30 payload hold the version and the basic fields, at the same
  // positions in the reply.
  QByteArray reply = req.CmdData().left(13);
  // The text fields have fixed widths of 15, 8 and 10 and are space-padded. "HW 2.1" returns as
  // is, while " V1.07" and the model come back trimmed.
  reply += QByteArray("HW 2.1").leftJustified(15, ' ');
  reply += QByteArray(" V1.07").leftJustified(8, ' ');
  reply += QByteArray("VKD27S").leftJustified(10, ' ');
  // Eight '0' bytes sit where the serial is read, and the read-back expects an empty serial from
  // them.
  reply += QByteArray(8, '0');
  // Each raw reading becomes two bytes with the high bit set, upper bits first and low seven bits
  // second. 500 gives 0x83 0xF4 and 200 gives 0x81 0xC8.
  for (const int raw : {rawStandby, rawWork}) {
    reply += char(0x80 | (raw >> 7));
    reply += char(0x80 | (raw & 0x7F));
  }
  return reply;
}

TEST(ParamRoundTrip, BasicParametersComeBackFromTheReadReply) {
  const auto r = ReceiveAs<TDeviceCmd_31_R>(0x31, BasicReply('1', 500, 200));
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->ParamVer(), '1');
  EXPECT_EQ(r->MonTime(), 30);
  EXPECT_EQ(r->WaitTime(), 60);
  EXPECT_EQ(r->TalkTime(), 120);
  EXPECT_EQ(r->UnlockTime(), 5);
  EXPECT_EQ(r->MonSpeak(), 1);
  EXPECT_EQ(r->MonUnLock(), 0);
  EXPECT_EQ(r->UnlockRelay(), 1);
  EXPECT_EQ(r->HDVersion(), "HW 2.1");
  EXPECT_EQ(r->SoftVersion(), "V1.07");
  EXPECT_EQ(r->Modal(), "VKD27S");
  EXPECT_TRUE(r->Serial().isEmpty());
}

struct VoltageCase {
  const char* name;
  QByteArray payload;
  double standby;
  double work;
};

void PrintTo(const VoltageCase& c, std::ostream* os) {
  *os << c.name;
}

class BasicReplyVoltage : public ::testing::TestWithParam<VoltageCase> {};

TEST_P(BasicReplyVoltage, ScalesRawReadings) {
  const auto r = ReceiveAs<TDeviceCmd_31_R>(0x31, GetParam().payload);
  ASSERT_NE(r, nullptr);
  EXPECT_NEAR(r->StandbyVoltage(), GetParam().standby, 5e-5);
  EXPECT_NEAR(r->WorkVoltage(), GetParam().work, 5e-5);
}

// Version 1 readings 500 and 200 scale to 18.316 and 10.8664. With standby 100 and work 400, the
// work value comes out 0.5 below the standby's 7.1832. Version '0', or a payload one byte short,
// gives -1 for both.
INSTANTIATE_TEST_SUITE_P(
    Readings, BasicReplyVoltage,
    ::testing::Values(
        VoltageCase{"Version1", BasicReply('1', 500, 200), 18.316, 10.8664},
        VoltageCase{"WorkClampedBelowStandby", BasicReply('1', 100, 400), 7.1832, 6.6832},
        VoltageCase{"Version0HasNone", BasicReply('0', 500, 200), -1.0, -1.0},
        VoltageCase{"Version1TooShort", BasicReply('1', 500, 200).chopped(1), -1.0, -1.0}),
    [](const auto& info) { return std::string(info.param.name); });

// A garbled packed field ends the reading quietly: what came before stays, the rest default.
TEST(BasicReply, GarbledFieldKeepsWhatWasReadBefore) {
  QByteArray payload = BasicReply('0', 0, 0);
  payload[5] = char(0x3A);  // wait time, non-decimal nibble
  const auto r = ReceiveAs<TDeviceCmd_31_R>(0x31, payload);
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->MonTime(), 30);
  // Wait time and every field after it keep their defaults, so the intact model text is not read
  // either.
  EXPECT_EQ(r->WaitTime(), 0);
  EXPECT_EQ(r->TalkTime(), 0);
  EXPECT_TRUE(r->Modal().isEmpty());
}

struct ItemCase {
  const char* name;
  quint8 itemType;
};

void PrintTo(const ItemCase& c, std::ostream* os) {
  *os << c.name;
}

class TextItemRoundTrip : public ::testing::TestWithParam<ItemCase> {};

// The station answers 0x36 in the layout 0x33 writes.
TEST_P(TextItemRoundTrip, WrittenItemReadsBack) {
  // Leading and trailing spaces and the byte 0xC4 check that the text returns untrimmed and
  // unchanged.
  const QByteArray name = "  Block \xC4 ";
  TDeviceCmd_33_S req;
  req.SetFrameType(GetParam().itemType);
  req.SetProjectName(name);
  req.SetDeviceName(name);
  // 300 packs but reads back as its low byte, 300 & 0xFF = 44.
  req.SetNameListAddr(300);
  req.SetNameStr(name);
  req.DoPacking();
  const auto r = ReceiveAs<TDeviceCmd_36_R>(0x36, req.CmdData());
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->FrameType(), GetParam().itemType);
  switch (GetParam().itemType) {
    case ItemType::kProjectName:
      EXPECT_EQ(r->ProjectName(), name);  // untrimmed
      break;
    case ItemType::kDeviceName:
      EXPECT_EQ(r->DeviceName(), name);
      break;
    default:
      EXPECT_EQ(r->NameListAddr(), 300 & 0xFF);
      EXPECT_EQ(r->NameStr(), name);
  }
}

INSTANTIATE_TEST_SUITE_P(Items, TextItemRoundTrip,
                         ::testing::Values(ItemCase{"ProjectName", ItemType::kProjectName},
                                           ItemCase{"DeviceName", ItemType::kDeviceName},
                                           ItemCase{"RoomTable", ItemType::kRoomTable}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(TextItemReply, ListEntriesGiveNumberAndTrimmedName) {
  // Under windows-1252 the byte 0xE9 decodes to é. The scope restores the locale's code page when
  // the test ends.
  CodePageScope cp("windows-1252");
  // Type byte 0x34 with 0x30 0x42 gives tone 12, and the name loses its leading and trailing
  // spaces.
  const auto tone = ReceiveAs<TDeviceCmd_36_R>(0x36, Hex("30 34 30 42") + " Ding dong\xE9     ");
  ASSERT_NE(tone, nullptr);
  EXPECT_EQ(tone->Tone(), 12);
  EXPECT_EQ(tone->RetStr(), QString::fromUtf8("Ding dong\u00E9"));
  // Type byte 0x35 marks a language entry, and 0x30 0x33 gives number 3.
  const auto lang = ReceiveAs<TDeviceCmd_36_R>(0x36, Hex("30 35 30 33") + "English");
  ASSERT_NE(lang, nullptr);
  EXPECT_EQ(lang->Language(), 3);
  EXPECT_EQ(lang->RetStr(), "English");
}

// The station answers 0x39 with the values 0x40 wrote, plus counters.
TEST(ParamRoundTrip, AdvancedParametersComeBackFromTheReadReply) {
  const QByteArray written = PackAdvanced('1');
  // The reply keeps the first twelve written bytes, then the room address byte '7' and the
  // language '5'. The codes and room-table mode follow as written, then three four-digit counters:
  // 0042, 0040 and 0007.
  const QByteArray reply =
      written.left(12) + "7" + "5" + "1234" + "12345678" + "1" + "9876" + "0042" + "0040" + "0007";
  const auto r = ReceiveAs<TDeviceCmd_39_R>(0x39, reply);
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->DoorplateMode(), 1);
  EXPECT_EQ(r->ToneSelect(), 3);
  EXPECT_EQ(r->ToneVoluem(), 7);
  EXPECT_EQ(r->DateMode(), 2);
  EXPECT_EQ(r->TimeMode(), 1);
  EXPECT_EQ(r->QX_DCC(), 0);
  EXPECT_EQ(r->WorkingMode(), 4);
  EXPECT_EQ(r->MRAddr(), "07");
  EXPECT_EQ(r->Language(), 5);
  EXPECT_EQ(r->Unlockcode1(), "1234");
  EXPECT_EQ(r->InputMode(), "12345678");
  EXPECT_EQ(r->RoomTableMode(), 1);
  EXPECT_EQ(r->Unlockcode2(), "9876");
  EXPECT_EQ(r->TotalCallCount(), 42);
  EXPECT_EQ(r->SuccCallCount(), 40);
  EXPECT_EQ(r->UnLockCount(), 7);
}

TEST(AdvancedReply, RoomAddressByteAndCounters) {
  // Byte 13 holds the room address. The three counters start after 12 + 2 + 17 = 31 bytes.
  const QByteArray base = QByteArray(12, '0') + "?0" + QByteArray(17, '0') + "000100020003";
  const struct {
    char byte13;
    const char* mrAddr;
  } cases[] = {{'4', "00"}, {'7', "07"}, {'<', "12"}, {'0', "00"}};
  for (const auto& c : cases) {
    QByteArray payload = base;
    payload[12] = c.byte13;
    const auto r = ReceiveAs<TDeviceCmd_39_R>(0x39, payload);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->MRAddr(), c.mrAddr) << c.byte13;
  }
  QByteArray garbled = base;
  garbled[33] = 'x';  // a counter that is not a number discards the whole reply
  EXPECT_EQ(ReceiveAs<TDeviceCmd_39_R>(0x39, garbled), nullptr);
}

TEST(ModelReply, GivesVersionAndTrimmedModel) {
  const auto r = ReceiveAs<TDeviceCmd_37_R>(0x37, "1VKD27S    ");
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->ParamVer(), '1');
  EXPECT_EQ(r->Modal(), "VKD27S");
  // The empty fill still packs the version byte, which is enough to frame the fixed query.
  EXPECT_EQ(BuildFrame(0x37, Packed<TDeviceCmd_37_S>([](auto&) {})), Proto::kModelQueryFrame);
}

}  // namespace
