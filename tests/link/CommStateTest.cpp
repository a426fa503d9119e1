/*
 * Tests the line format and bounded buffering of TCommLog, and how TCommandSlot hands a command
 * between a waiting caller and a serving thread.
 */
#include <gtest/gtest.h>

#include <thread>

#include "link/CommLog.h"
#include "link/CommandSlot.h"
#include "protocol/FrameCodec.h"

TEST(CommLog, LineIsTickColonThreeSpacesAndHex) {
  EXPECT_EQ(TCommLog::FormatLine(123456, Proto::kModelQueryFrame),
            QStringLiteral("123456:   0237303130CA03"));
}

TEST(CommLog, KeepsTheNewestLinesAndCountsTheDropped) {
  // Holds three lines: appending ticks 1 to 5 keeps 3, 4 and 5 and counts two dropped.
  TCommLog log(3);
  for (quint32 tick = 1; tick <= 5; ++tick) {
    log.Append(tick, "\x0A");
  }
  qint64 dropped = -1;
  EXPECT_EQ(log.Take(&dropped), QStringList({QStringLiteral("3:   0A"), QStringLiteral("4:   0A"),
                                             QStringLiteral("5:   0A")}));
  EXPECT_EQ(dropped, 2);
  // Take empties the log and resets the dropped count.
  EXPECT_TRUE(log.Take(&dropped).isEmpty());
  EXPECT_EQ(dropped, 0);
}

TEST(CommandSlot, CallerWakesOnTheOutcomeAndAGivenUpCommandIsWithdrawn) {
  TCommandSlot slot;
  const quint64 first = slot.Place("A", 100, true);
  // Nobody serves the slot: the caller gives up and withdraws the command.
  EXPECT_EQ(slot.WaitOutcome(first, 20).State, ccsTimeOut);
  // After the time-out the slot is back to ccsNone, so a server finds nothing to serve.
  EXPECT_EQ(slot.Update([](TCommandCache& c) { return c.CacheState; }), ccsNone);

  const quint64 second = slot.Place("B", 100, true);
  std::thread server([&] {
    slot.Update([&](TCommandCache& c) {
      c.CacheState = ccsReturn;
      // The id check tells the second command from the withdrawn first one.
      c.ResultStr = c.CommandId == second ? "reply B" : "wrong";
    });
  });
  const TSlotOutcome outcome = slot.WaitOutcome(second, 60000);
  server.join();
  EXPECT_EQ(outcome.State, ccsReturn);
  EXPECT_EQ(outcome.ResultStr, QByteArray("reply B"));
}
