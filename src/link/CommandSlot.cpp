/*
 * Hands one command at a time between a caller and the communication thread. Place fills the
 * shared cache under the lock and tags it with a fresh id. WaitOutcome then blocks on the
 * condition until that command is marked returned or timed out, and resets the slot to ccsNone.
 */
#include "link/CommandSlot.h"

#include <chrono>

#include "common/Tick.h"

quint64 TCommandSlot::Place(const QByteArray& frame, int timeoutMs, bool wantReturn,
                            quint64 forLink) {
  return Update([&](TCommandCache& c) {
    c.CacheState = ccsPlaced;
    c.CommandStr = frame;
    c.ResultStr.clear();
    c.CommandTimeout = timeoutMs;
    c.TryCount = 0;
    c.WantReturn = wantReturn;
    c.ForLink = forLink;
    c.LinkChanged = false;
    c.PlaceTick = GetTickCount32();
    // Ids start at 1 and only grow, so a waiter holding an older id sees the mismatch and stops.
    c.CommandId = ++FLastId;
    return c.CommandId;
  });
}

TSlotOutcome TCommandSlot::WaitOutcome(quint64 id, int waitMs) {
  std::unique_lock lock(FMutex);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
  for (;;) {
    if (FCache.CommandId != id) {
      return {ccsTimeOut, {}};  // replaced: this caller's command is gone
    }
    const TCommandChaceState state = FCache.CacheState;
    if (state == ccsReturn || state == ccsTimeOut) {
      TSlotOutcome outcome{state, state == ccsReturn ? FCache.ResultStr : QByteArray(),
                           FCache.LinkChanged};
      FCache.CacheState = ccsNone;
      FCache.ResultStr.clear();
      return outcome;
    }
    if (FChanged.wait_until(lock, deadline) == std::cv_status::timeout) {
      // The state is checked again at the deadline, because the thread may have finished just as
      // the wait ran out; a finished outcome is then taken on the next pass of the loop.
      if (FCache.CommandId == id && FCache.CacheState != ccsReturn &&
          FCache.CacheState != ccsTimeOut) {
        FCache.CacheState = ccsNone;
        FCache.ResultStr.clear();
        return {ccsTimeOut, {}};
      }
    }
  }
}
