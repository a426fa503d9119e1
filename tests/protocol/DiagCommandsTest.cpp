/*
 * Tests the diagnostic commands: trace records read back as hex text, indoor station requests that
 * carry the address as a digit byte, online checks for one station and for all of them, and the
 * voltage readings of the diagnosis reply. Replies are built by hand or from packed requests and
 * read with ReceiveAs, and the diagnosis cases run as a named parameter suite.
 */
#include <gtest/gtest.h>

#include "ProtocolTestSupport.h"
#include "common/Errors.h"
#include "protocol/DiagCommands.h"

namespace {

TEST(TraceRecord, ShowsTheObservedTransferInHex) {
  // The second byte is reported as a plain number, so 0x30 gives 48, while addresses, code and
  // data come back as hex text.
  const auto r = ReceiveAs<TDeviceCmd_91_R>(0x91, Hex("30 30 05 21 A2 11 22"));
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->ParamVer(), '0');
  EXPECT_EQ(r->TransSucc(), 48);
  EXPECT_EQ(r->SrcAddr(), "05");
  EXPECT_EQ(r->DestAddr(), "21");
  EXPECT_EQ(r->TransCode(), "A2");
  EXPECT_EQ(r->TransData(), "1122");
  EXPECT_TRUE(r->CmdTime().isValid());
}

TEST(TraceRecord, ShortRecordsGiveWhatTheyHold) {
  const auto five = ReceiveAs<TDeviceCmd_91_R>(0x91, Hex("31 31 FF 02 03"));
  ASSERT_NE(five, nullptr);
  EXPECT_EQ(five->ParamVer(), '0');  // byte 1 is not the version here
  EXPECT_EQ(five->SrcAddr(), "FF");
  EXPECT_EQ(five->DestAddr(), "02");
  EXPECT_EQ(five->TransCode(), "03");
  EXPECT_TRUE(five->TransData().isEmpty());
  // A four-byte record holds no transfer, so TransSucc is 0 and the text fields stay empty.
  const auto four = ReceiveAs<TDeviceCmd_91_R>(0x91, Hex("30 30 05 21"));
  ASSERT_NE(four, nullptr);
  EXPECT_EQ(four->TransSucc(), 0);
  EXPECT_TRUE(four->SrcAddr().isEmpty());
  EXPECT_TRUE(four->TransCode().isEmpty());
}

TEST(IndoorStationRequest, AddressTravelsAsDigit) {
  EXPECT_EQ(Packed<TDeviceCmd_95_S>([](auto& c) { c.SetFDAddr(0); }), Hex("30 30"));  // 32
  // The address is offset by 0x30, so 12 travels as 0x3C.
  EXPECT_EQ(Packed<TDeviceCmd_97_S>([](auto& c) { c.SetFDAddr(12); }), Hex("30 3C"));
  EXPECT_THROW(Packed<TDeviceCmd_95_S>([](auto& c) { c.SetFDAddr(-1); }), EEncodeError);
  EXPECT_EQ(Packed<TDeviceCmd_90_S>([](auto&) {}), Hex("30"));
  EXPECT_EQ(Packed<TDeviceCmd_92_S>([](auto&) {}), Hex("30"));
  EXPECT_EQ(Packed<TDeviceCmd_96_S>([](auto&) {}), Hex("30"));
  // These two requests pack to an empty payload, even with a version set.
  EXPECT_TRUE(Packed<TDeviceCmd_93_S>([](auto& c) { c.SetParamVer('1'); }).isEmpty());
  EXPECT_TRUE(Packed<TDeviceCmd_94_S>([](auto&) {}).isEmpty());
}

TEST(OnlineCheck, AddressComesBackWithItsState) {
  const auto on = ReceiveAs<TDeviceCmd_95_R>(
      0x95, Packed<TDeviceCmd_95_S>([](auto& c) { c.SetFDAddr(7); }) + "0");
  ASSERT_NE(on, nullptr);
  EXPECT_EQ(on->FDAddr(), 7);
  EXPECT_TRUE(on->Online());
  const auto off = ReceiveAs<TDeviceCmd_95_R>(0x95, Hex("30 37 31"));
  ASSERT_NE(off, nullptr);
  EXPECT_FALSE(off->Online());
  const auto all = ReceiveAs<TDeviceCmd_96_R>(0x96, "0" + QByteArray(40, '1'));
  ASSERT_NE(all, nullptr);
  // Forty status bytes arrive, but Onlines keeps only the first 32.
  EXPECT_EQ(all->Onlines(), QByteArray(32, '1'));
}

// Raw readings: 3 bits of the first byte and 7 of the second.
QByteArray DiagnosisReply(int addr, int rawStandby, int rawWork) {
  // The reply starts with the packed 0x97 request, so address 3 gives 30 33, the same as in the
  // hand-written cases.
  QByteArray reply = Packed<TDeviceCmd_97_S>([addr](auto& c) { c.SetFDAddr(addr); });
  for (const int raw : {rawStandby, rawWork}) {
    // The high bit marks each reading byte; for example raw 600 gives 0x84 then 0xD8.
    reply += char(0x80 | (raw >> 7));
    reply += char(0x80 | (raw & 0x7F));
  }
  return reply;
}

struct DiagnosisCase {
  const char* name;
  QByteArray payload;
  bool online;
  double standby;
  double work;
};

// gtest prints the case name in failure messages instead of the raw bytes.
void PrintTo(const DiagnosisCase& c, std::ostream* os) {
  *os << c.name;
}

class Diagnosis : public ::testing::TestWithParam<DiagnosisCase> {};

TEST_P(Diagnosis, JudgesStateAndVoltages) {
  const DiagnosisCase& c = GetParam();
  const auto r = ReceiveAs<TDeviceCmd_97_R>(0x97, c.payload);
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->FDAddr(), 3);
  EXPECT_EQ(r->Online(), c.online);
  EXPECT_DOUBLE_EQ(r->StandByVoltage(), c.standby);
  EXPECT_DOUBLE_EQ(r->WorkVoltage(), c.work);
}

INSTANTIATE_TEST_SUITE_P(
    Readings, Diagnosis,
    ::testing::Values(DiagnosisCase{"Offline", Hex("30 33 80 80 80 80"), false, 0, 0},
                      DiagnosisCase{"NoClamp", DiagnosisReply(3, 600, 500), true, 18.20, 14.90},
                      DiagnosisCase{"WorkClamped", DiagnosisReply(3, 500, 600), true, 14.86, 14.36},
                      DiagnosisCase{"ZeroReadingsStayZero", Hex("30 33 00 00 00 00"), true, 0, 0},
                      DiagnosisCase{"TooShortToJudge", Hex("30 33 80 80 80"), false, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
