/*
 * Checks the framing layer against byte vectors. A frame is the start marker 0x02, the command
 * code, a two-byte length, the payload with any 0x02 or 0x03 doubled, a checksum byte and the end
 * marker 0x03. Built frames sum the unescaped bytes, while station frames must sum the bytes as
 * sent. UnescapeFrame lowers the checksum by the value of each removed duplicate before CheckFrame
 * compares it. A receiver calls ShouldAbandonFrame after every byte, TryCompleteFrame at each
 * 0x03, then CheckFrame and ParseReplyFrame, and the tests follow that order.
 */
#include <gtest/gtest.h>

#include "ProtocolTestSupport.h"
#include "common/Errors.h"
#include "protocol/FrameCodec.h"

namespace {

struct BuildCase {
  const char* name;
  quint8 code;
  QByteArray payload;
  QByteArray frame;
};

void PrintTo(const BuildCase& c, std::ostream* os) {
  *os << c.name;
}

class FrameBuild : public ::testing::TestWithParam<BuildCase> {};

TEST_P(FrameBuild, WrapsPayloadWithHeaderChecksumAndEscapes) {
  const BuildCase& c = GetParam();
  // Comparing hex text makes a failure print both frames byte by byte.
  EXPECT_EQ(BuildFrame(c.code, c.payload).toHex(' '), c.frame.toHex(' '));
}

// The empty-payload checksum 0xF2 is 0x02+0x90+0x30+0x30. In StartMarkerDoubled,
// 0x02+0x34+0x30+0x32+0x30+0x02 gives 0xCA, with the escape copy left out.
INSTANTIATE_TEST_SUITE_P(
    Examples, FrameBuild,
    ::testing::Values(
        BuildCase{"ModelQuery", 0x37, Hex("30"), Proto::kModelQueryFrame},
        BuildCase{"PcAck", 0xB1, Hex("30"), Proto::kPcAckFrame},
        BuildCase{"EmptyPayloadIsSixBytes", 0x90, {}, Hex("02 90 30 30 F2 03")},
        // The checksum covers the payload before escaping; the length counts it once.
        BuildCase{"StartMarkerDoubled", 0x34, Hex("30 02"), Hex("02 34 30 32 30 02 02 CA 03")},
        BuildCase{"EndMarkerDoubled", 0x34, Hex("30 03"), Hex("02 34 30 32 30 03 03 CB 03")}),
    [](const auto& info) { return std::string(info.param.name); });

// unescaped is what UnescapeFrame must return, and valid is the verdict of both CheckFrame and
// TryCompleteFrame.
struct ReceiveCase {
  const char* name;
  QByteArray raw;
  QByteArray unescaped;
  bool valid;
};

void PrintTo(const ReceiveCase& c, std::ostream* os) {
  *os << c.name;
}

class FrameReceive : public ::testing::TestWithParam<ReceiveCase> {};

TEST_P(FrameReceive, UnescapesAndChecks) {
  const ReceiveCase& c = GetParam();
  // The station-summed case shows the adjustment: 0xCC as sent drops to 0xCA once one 0x02 is
  // removed, matching the plain sum. The PC-summed 0xCA drops to 0xC8 and fails.
  const QByteArray frame = UnescapeFrame(c.raw);
  EXPECT_EQ(frame.toHex(' '), c.unescaped.toHex(' '));
  EXPECT_EQ(CheckFrame(frame), c.valid);
  // A frame is returned only when it also passes the check, so an empty result mirrors an invalid
  // frame.
  EXPECT_EQ(TryCompleteFrame(c.raw).isEmpty(), !c.valid);
}

// In DeviceAck the sum 0x02+0xB0+0x30+0x31+0x30 is 0x143, kept to its low byte 0x43.
// EmptyPayloadNeverAccepted fails despite a correct checksum. LengthDisagrees declares two payload
// bytes where one stands.
INSTANTIATE_TEST_SUITE_P(
    Examples, FrameReceive,
    ::testing::Values(
        // Our own frame fed back fails: the station's checksum must cover the escape byte.
        ReceiveCase{"PcSummedEscapeFails", Hex("02 34 30 32 30 02 02 CA 03"),
                    Hex("02 34 30 32 30 02 C8 03"), false},
        ReceiveCase{"StationSummedEscapePasses", Hex("02 34 30 32 30 02 02 CC 03"),
                    Hex("02 34 30 32 30 02 CA 03"), true},
        ReceiveCase{"EscapedEndMarker", StationFrame(0x34, Hex("30 03")),
                    Hex("02 34 30 32 30 03 CB 03"), true},
        ReceiveCase{"DeviceAck", Hex("02 B0 30 31 30 43 03"), Hex("02 B0 30 31 30 43 03"), true},
        ReceiveCase{"EmptyPayloadNeverAccepted", Hex("02 90 30 30 F2 03"), Hex("02 90 30 30 F2 03"),
                    false},
        ReceiveCase{"LengthDisagrees", Hex("02 34 30 32 30 CA 03"), Hex("02 34 30 32 30 CA 03"),
                    false},
        ReceiveCase{"ChecksumWrong", Hex("02 37 30 31 30 CB 03"), Hex("02 37 30 31 30 CB 03"),
                    false},
        // An acknowledgement cut off before its end marker, the line pausing after it.
        ReceiveCase{"EndMarkerRequired", Hex("02 B0 30 31 30 43 58"), Hex("02 B0 30 31 30 43 58"),
                    false}),
    [](const auto& info) { return std::string(info.param.name); });

// Sums below 0x30 are raised by 0x30, so 0x2F becomes 0x5F.
TEST(FrameChecksum, NeverBelowStartOfDigits) {
  EXPECT_EQ(FrameChecksum(Hex("2F")), 0x5F);
  EXPECT_EQ(FrameChecksum(Hex("30")), 0x30);
  EXPECT_EQ(FrameChecksum(Hex("FF 01")), 0x30);  // sum 0x100 wraps to 0, lifted to 0x30
}

// The second frame differs from the acknowledgement only in its first payload byte 0x31 and its
// checksum. The PC's own acknowledgement uses code 0xB1 and is refused.
TEST(FrameAck, OnlyCodeB0WithFirstByteZero) {
  EXPECT_TRUE(IsDeviceAck(Hex("02 B0 30 31 30 43 03")));
  EXPECT_FALSE(IsDeviceAck(Hex("02 B0 30 31 31 44 03")));
  EXPECT_FALSE(IsDeviceAck(Proto::kPcAckFrame));
}

struct AbandonCase {
  const char* name;
  QByteArray raw;
  bool abandon;
};

void PrintTo(const AbandonCase& c, std::ostream* os) {
  *os << c.name;
}

class FrameAbandon : public ::testing::TestWithParam<AbandonCase> {};

TEST_P(FrameAbandon, GivesUpOnlyWhenNoValidFrameCanFollow) {
  EXPECT_EQ(ShouldAbandonFrame(GetParam().raw), GetParam().abandon);
}

// The length bytes 0x20 0x20 are not refused at six bytes but are at seven. A frame is dropped
// once its declared length of one is exceeded, or once it is complete but fails the check.
// StillIncomplete keeps waiting.
INSTANTIATE_TEST_SUITE_P(
    Buffers, FrameAbandon,
    ::testing::Values(AbandonCase{"ShortBufferKeepsReading", Hex("02 34 20 20 30 30"), false},
                      AbandonCase{"LengthBelowDigitsAtSeven", Hex("02 34 20 20 30 30 30"), true},
                      AbandonCase{"LengthAbove255", Hex("02 34 32 86 30 30 30"), true},
                      AbandonCase{"LongerThanLength", Hex("02 34 30 31 30 30 CA 03"), true},
                      AbandonCase{"CompleteButWrongChecksum", Hex("02 34 30 31 30 00 03"), true},
                      AbandonCase{"StillIncomplete", Hex("02 34 30 32 30 30 30"), false},
                      AbandonCase{"CompleteAndValid", Hex("02 37 30 31 30 CA 03"), false}),
    [](const auto& info) { return std::string(info.param.name); });

// A length byte outside the decimal digits, 0x3A here, raises EDecodeError rather than returning a
// verdict.
TEST(FrameAbandon, NonDecimalLengthIsAnError) {
  EXPECT_THROW(ShouldAbandonFrame(Hex("02 34 3A 30 30 30 30")), EDecodeError);
}

// The reader tries to complete after every 03 it receives; an escaped 03 in the payload
// must not end the frame early.
TEST(FrameComplete, EscapedEndMarkerDoesNotEndTheFrame) {
  // StationFrame doubles the 0x03 inside this payload, so the loop meets 0x03 bytes before the
  // real end marker.
  const QByteArray raw = StationFrame(0xC8, Hex("30 03 42 64 86"));
  QByteArray buffer;
  QByteArray completed;
  for (int i = 0; i < raw.size(); ++i) {
    buffer += raw[i];
    ASSERT_FALSE(ShouldAbandonFrame(buffer)) << "at byte " << i + 1;
    // Each 0x03 triggers a completion attempt; only the one at the last byte may yield a frame.
    if (quint8(raw[i]) == Proto::kEndMarker) {
      const QByteArray frame = TryCompleteFrame(buffer);
      EXPECT_TRUE(frame.isEmpty() || i == raw.size() - 1) << "completed early at " << i + 1;
      completed = frame;
    }
  }
  // FramePayload gives back the payload with the doubled 0x03 reduced to one.
  EXPECT_EQ(FramePayload(completed), Hex("30 03 42 64 86"));
}

// These frames pass the framing rules, but no reply class is registered for codes 0x30 and 0x90,
// which have no R30 or R90 key.
TEST(FrameParse, UnregisteredCodeGivesNoReply) {
  EXPECT_EQ(ParseReplyFrame(Hex("02 30 30 31 30 C3 03")), nullptr);  // 0x30 has no reply
  EXPECT_EQ(ParseReplyFrame(Hex("02 90 30 31 30 F3 03")), nullptr);
}

}  // namespace
