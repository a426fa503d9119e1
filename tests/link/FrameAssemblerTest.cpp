// The byte-by-byte frame assembly the communication thread runs on what the line delivers.
#include <gtest/gtest.h>

#include "link/FrameAssembler.h"
#include "protocol/FrameCodec.h"

namespace {

struct AssemblyCase {
  const char* name;
  QByteArray bytes;
  int overAt;  // index of the byte that ends the frame; -1: still waiting at the end
  bool valid;  // what the thread then holds passes CheckFrame
};

class FrameAssembly : public testing::TestWithParam<AssemblyCase> {};

TEST_P(FrameAssembly, StopsWhereTheFrameEndsOrCannotBecomeOne) {
  const AssemblyCase& c = GetParam();
  TFrameAssembler assembler;
  int overAt = -1;
  for (int i = 0; i < c.bytes.size() && overAt < 0; ++i) {
    if (assembler.Feed(static_cast<quint8>(c.bytes[i]))) {
      overAt = i;
    }
  }
  EXPECT_EQ(overAt, c.overAt);
  EXPECT_EQ(assembler.Raw(), c.bytes.left(overAt < 0 ? c.bytes.size() : overAt + 1));
  bool valid = false;
  try {
    valid = CheckFrame(assembler.Frame());
  } catch (const std::exception&) {
  }
  EXPECT_EQ(valid, c.valid);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, FrameAssembly,
    testing::Values(
        AssemblyCase{"DeviceAck", QByteArray::fromHex("02B03031304303"), 6, true},
        // Cut off before its end marker: not an acknowledgement, and no more can follow.
        AssemblyCase{"AckWithoutEndMarker", QByteArray::fromHex("02B03031304358"), 6, false},
        AssemblyCase{"Unfinished", QByteArray::fromHex("02B0303130"), -1, false},
        AssemblyCase{"GarbageFirstByte", QByteArray::fromHex("55AA02B03031304303"), 0, false},
        AssemblyCase{"EscapedEndMarkerIsPayload", QByteArray::fromHex("02343032300303CE03"), 8,
                     true},
        AssemblyCase{"LengthNotDecimal", QByteArray::fromHex("02B03A313043035555"), 6, false},
        AssemblyCase{"OversizedLength", QByteArray::fromHex("02B09999304303"), 6, false},
        AssemblyCase{"BufferLimit", QByteArray::fromHex("02B03235") + QByteArray(300, '\x02'), 256,
                     false}),
    [](const testing::TestParamInfo<AssemblyCase>& info) { return info.param.name; });

}  // namespace
