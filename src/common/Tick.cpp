#include "common/Tick.h"

#include <chrono>

quint32 GetTickCount32() {
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
      std::chrono::steady_clock::now().time_since_epoch());
  return static_cast<quint32>(ms.count());
}

quint32 TickElapsed(quint32 start, quint32 now) {
  if (now >= start) {
    return now - start;
  }
  // After the wrap: one tick is lost at the wrap itself, as the counter's readers expect.
  return now - start - 1;
}
