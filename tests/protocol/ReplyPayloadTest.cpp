#include <gtest/gtest.h>

#include "ProtocolTestSupport.h"
#include "common/Errors.h"
#include "protocol/DeviceCommands.h"

namespace {

// What a reply does with a payload: parse it, or refuse it with EDecodeError. Any other
// exception fails the test; reading outside the payload fails the sanitizer build.
enum Outcome { kParses, kRefused };

Outcome ParseDirect(quint8 code, const QByteArray& payload) {
  const TDeviceCmdClass cls = TDeviceCmdManager::Instance().GetCmdClass("R", code);
  EXPECT_NE(cls, nullptr);
  const auto reply = cls->Create();
  reply->SetCmdData(payload);
  try {
    reply->DoParse();
    return kParses;
  } catch (const EDecodeError&) {
    return kRefused;
  }
}

struct PayloadCase {
  const char* name;
  quint8 code;
  QByteArray full;  // the shortest payload that holds the whole layout
  Outcome empty;
  Outcome shortByOne;
  QByteArray garbled;  // a non-decimal nibble in a packed field; empty when none applies
  Outcome garbledOutcome;
};

void PrintTo(const PayloadCase& c, std::ostream* os) {
  *os << c.name;
}

class ReplyPayload : public ::testing::TestWithParam<PayloadCase> {};

TEST_P(ReplyPayload, FullEmptyShortAndGarbled) {
  const PayloadCase& c = GetParam();
  EXPECT_EQ(ParseDirect(c.code, c.full), kParses);
  EXPECT_EQ(ParseDirect(c.code, {}), c.empty);
  EXPECT_EQ(ParseDirect(c.code, c.full.chopped(1)), c.shortByOne);
  if (!c.garbled.isEmpty()) {
    EXPECT_EQ(ParseDirect(c.code, c.garbled), c.garbledOutcome);
  }
  // Through the receiving side, a refused payload gives no reply object at all.
  for (const QByteArray& payload : {c.full, c.full.chopped(1), c.garbled}) {
    if (payload.isEmpty()) {
      continue;
    }
    const auto reply = ParseReplyFrame(TryCompleteFrame(StationFrame(c.code, payload)));
    EXPECT_EQ(reply != nullptr, ParseDirect(c.code, payload) == kParses)
        << payload.toHex(' ').constData();
  }
}

// Every prefix of a payload, and every byte of it replaced by values that break the
// encodings, either parses or is refused; never anything else.
TEST_P(ReplyPayload, EveryPrefixAndCorruptionIsHandled) {
  const PayloadCase& c = GetParam();
  for (int n = 0; n <= c.full.size(); ++n) {
    ParseDirect(c.code, c.full.left(n));
  }
  for (int i = 0; i < c.full.size(); ++i) {
    for (const char bad : {'\x00', '\x3A', '\xFF'}) {
      QByteArray payload = c.full;
      payload[i] = bad;
      ParseDirect(c.code, payload);
    }
  }
}

QByteArray With(QByteArray payload, int pos, char byte) {
  payload[pos - 1] = byte;
  return payload;
}

const QByteArray kBasic = Hex("31 30 60 A1 A1 30 90 31 50 35 31 30 31") +
                          QByteArray("HW 2.1").leftJustified(15, ' ') + "V1.07   " + "VKD27S    " +
                          QByteArray(8, '0') + Hex("83 F4 81 C8");
const QByteArray kAdvanced = QByteArray("0") + QByteArray(30, '1') + "000100020003";
const QByteArray kCallTable = Hex("30 30 31 31") + "      120" + Hex("4A FF");
const QByteArray kSummary = Hex("30 31 30 45 42 64 86 A8 46 A7 A2 45");
const QByteArray kBlock = Hex("30 3F 30 42 64 86 A8 30 95");

INSTANTIATE_TEST_SUITE_P(
    EveryReply, ReplyPayload,
    ::testing::Values(
        // Fields that cannot be read keep their defaults: a short reply still shows the rest.
        PayloadCase{"Basic31", 0x31, kBasic, kRefused, kParses, With(kBasic, 2, 0x3A), kParses},
        PayloadCase{"Count34", 0x34, Hex("30 33 30 42"), kRefused, kRefused, Hex("30 33 3A 42"),
                    kRefused},
        PayloadCase{"ProjectName36", 0x36, "00Tower", kRefused, kParses, {}, kParses},
        PayloadCase{"OtherType36", 0x36, "09", kRefused, kRefused, {}, kParses},
        PayloadCase{"RoomEntry36", 0x36, Hex("30 33 30 31"), kRefused, kRefused, Hex("30 33 30 3A"),
                    kRefused},
        PayloadCase{"ToneName36", 0x36, Hex("30 34 30 42") + "Ding dong       ", kRefused, kParses,
                    Hex("30 34 3A 42") + "Ding", kRefused},
        PayloadCase{"Model37", 0x37, "0VKD27S    ", kRefused, kParses, {}, kParses},
        // The counters are four decimal characters; anything else discards the reply.
        PayloadCase{"Advanced39", 0x39, kAdvanced, kRefused, kRefused, With(kAdvanced, 43, 'x'),
                    kRefused},
        PayloadCase{"CallTable83", 0x83, kCallTable, kRefused, kRefused, With(kCallTable, 2, 0x3A),
                    kRefused},
        PayloadCase{"CallTableSize84", 0x84, Hex("30 30 31"), kRefused, kRefused, Hex("30 3A 31"),
                    kRefused},
        // Bus replies give the fields of the bytes present.
        PayloadCase{"Trace91", 0x91, Hex("30 30 05 21 A2"), kParses, kParses, {}, kParses},
        PayloadCase{"Online95", 0x95, Hex("30 37 30"), kParses, kParses, {}, kParses},
        PayloadCase{"Onlines96", 0x96, "0" + QByteArray(32, '1'), kParses, kParses, {}, kParses},
        PayloadCase{"Diagnosis97", 0x97, Hex("30 33 83 F4 81 C8"), kParses, kParses, {}, kParses},
        // Card numbers are read as hexadecimal digit texts, so a bad nibble shows, not fails.
        PayloadCase{"Summary_C0", 0xC0, kSummary, kRefused, kRefused, With(kSummary, 3, 0x3A),
                    kRefused},
        PayloadCase{"MasterCardNibble_C0", 0xC0, kSummary, kRefused, kRefused,
                    With(kSummary, 5, 0x3A), kParses},
        PayloadCase{"Block_C1", 0xC1, kBlock, kRefused, kParses, With(kBlock, 4, 0x3A), kParses},
        PayloadCase{"BlockHeader_C1", 0xC1, Hex("30 3F 30"), kRefused, kRefused, {}, kParses},
        PayloadCase{"Clear_C2", 0xC2, "01", kParses, kParses, {}, kParses},
        PayloadCase{"Delete_C3", 0xC3, "01", kParses, kParses, {}, kParses},
        PayloadCase{"Download_C4", 0xC4, "01", kParses, kParses, {}, kParses},
        PayloadCase{"AddMaster_C5", 0xC5, "01", kParses, kParses, {}, kParses},
        PayloadCase{"DelMaster_C6", 0xC6, "01", kParses, kParses, {}, kParses},
        PayloadCase{"AddCards_C7", 0xC7, "01", kParses, kParses, {}, kParses},
        PayloadCase{"Reader_C8", 0xC8, Hex("30 42 64 86 A8"), kRefused, kRefused,
                    Hex("30 42 64 86 3A"), kParses},
        PayloadCase{"Capture_C9", 0xC9, "01", kParses, kParses, {}, kParses}),
    [](const auto& info) { return std::string(info.param.name); });

// A success reply cut to its version byte must not read as success.
TEST(ReplyPayload, ShortSuccessReplyIsNotSuccess) {
  for (const quint8 code : {0xC2, 0xC3, 0xC4, 0xC5, 0xC6, 0xC7, 0xC9}) {
    const auto reply = TDeviceCmdManager::Instance().GetCmdClass("R", code)->Create();
    reply->SetCmdData("0");
    reply->DoParse();
    const auto* ret = dynamic_cast<const TDeviceCmd_Ret*>(reply.get());
    ASSERT_NE(ret, nullptr) << int(code);
    EXPECT_FALSE(ret->Succeeded());
  }
}

}  // namespace
