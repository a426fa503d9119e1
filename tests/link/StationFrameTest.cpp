// The station sums its payload as sent (escapes included), the PC before escaping; each
// side must read the other's frames.
#include <gtest/gtest.h>

#include "StationFrame.h"
#include "protocol/FrameCodec.h"

namespace {

std::optional<TStationInput> FeedAll(TStationReader& reader, const QByteArray& bytes) {
  std::optional<TStationInput> last;
  for (const char c : bytes) {
    if (auto input = reader.Feed(static_cast<quint8>(c))) {
      last = input;
    }
  }
  return last;
}

}  // namespace

TEST(StationFrame, StationFrameWithEscapedByteIsAcceptedByThePc) {
  const QByteArray frame = BuildStationFrame(0x34, QByteArray::fromHex("3002"));
  EXPECT_EQ(frame, QByteArray::fromHex("023430323002 02CC03"));
  EXPECT_EQ(TryCompleteFrame(frame), QByteArray::fromHex("0234303230 02CA03"));
}

TEST(StationFrame, ReaderTakesPcFramesAndProbesAndRejectsTheStationsOwnSum) {
  TStationReader reader;
  const std::optional<TStationInput> probe = reader.Feed(0x0A);
  ASSERT_TRUE(probe);
  EXPECT_EQ(probe->Kind, TStationInput::Probe);

  const QByteArray payload = QByteArray::fromHex("30020303");
  const std::optional<TStationInput> frame = FeedAll(reader, BuildFrame(0x33, payload));
  ASSERT_TRUE(frame);
  EXPECT_EQ(frame->Kind, TStationInput::Frame);
  EXPECT_EQ(frame->Code, 0x33);
  EXPECT_EQ(frame->Payload, payload);

  const std::optional<TStationInput> foreign =
      FeedAll(reader, BuildStationFrame(0x33, payload));  // summed the other way
  ASSERT_TRUE(foreign);
  EXPECT_EQ(foreign->Kind, TStationInput::BadFrame);

  // A lone end marker inside the payload cannot be a frame; the reader starts afresh.
  const std::optional<TStationInput> broken =
      FeedAll(reader, QByteArray::fromHex("0233303230 0330"));
  ASSERT_TRUE(broken);
  EXPECT_EQ(broken->Kind, TStationInput::BadFrame);
  EXPECT_FALSE(reader.InFrame());
}
