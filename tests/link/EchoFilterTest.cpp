#include <gtest/gtest.h>

#include "link/EchoFilter.h"

namespace {

struct TEchoCase {
  const char* Name;
  QByteArray Sent;
  std::vector<QByteArray> Arrivals;  // as the reads deliver them
  QByteArray Delivered;              // what readers get, the filter given up at the end
};

void PrintTo(const TEchoCase& c, std::ostream* os) {
  *os << c.Name;
}

class EchoFilterTest : public ::testing::TestWithParam<TEchoCase> {};

TEST_P(EchoFilterTest, DropsOnlyAWholeCopyOfTheSend) {
  TEchoFilter filter;
  filter.Sent(GetParam().Sent);
  QByteArray delivered;
  for (const QByteArray& bytes : GetParam().Arrivals) {
    delivered += filter.Feed(bytes);
  }
  delivered += filter.Expire();
  EXPECT_EQ(delivered.toHex(' '), GetParam().Delivered.toHex(' '));
}

const QByteArray kFrame = QByteArray::fromHex("02303031304403");
const QByteArray kAck = QByteArray::fromHex("02B030313043");

INSTANTIATE_TEST_SUITE_P(
    Cases, EchoFilterTest,
    ::testing::Values(TEchoCase{"EchoThenAnswer", kFrame, {kFrame + kAck}, kAck},
                      TEchoCase{
                          "EchoInPieces", kFrame, {kFrame.left(2), kFrame.mid(2), kAck}, kAck},
                      TEchoCase{"NoEchoAnswerAtOnce", "\x0A", {"\x0B"}, "\x0B"},
                      // A station frame that starts like the sent one is handed on whole.
                      TEchoCase{"SharedStartIsKept", kFrame, {kAck.left(1), kAck.mid(1)}, kAck},
                      TEchoCase{"EchoCutShortIsKept", kFrame, {kFrame.left(3)}, kFrame.left(3)},
                      TEchoCase{"SecondCopyIsGenuine", "\x0A", {"\x0A\x0A"}, "\x0A"},
                      TEchoCase{"NothingSentNothingDropped", "", {kFrame}, kFrame}),
    [](const auto& info) { return std::string(info.param.Name); });

// The echo of a send may come only after the next send went out.
TEST(EchoFilter, LateEchoOfAnEarlierSendIsDroppedToo) {
  TEchoFilter filter;
  filter.Sent(kFrame);
  EXPECT_TRUE(filter.Feed(kFrame.left(2)).isEmpty());
  filter.Sent("\x0A");
  EXPECT_EQ(filter.Outstanding(), kFrame.size() - 2 + 1);
  EXPECT_EQ(filter.Feed(kFrame.mid(2) + "\x0A\x0B"), "\x0B");
  EXPECT_FALSE(filter.Expecting());
}

}  // namespace
