#pragma once

#include <QtGlobal>

// A 32-bit millisecond counter that wraps, like the system tick the protocol's time-outs
// were designed around. Monotonic: it never jumps with the wall clock.
quint32 GetTickCount32();

// Milliseconds from start to now, correct across one wrap of the counter.
quint32 TickElapsed(quint32 start, quint32 now);
inline quint32 TickElapsed(quint32 start) { return TickElapsed(start, GetTickCount32()); }
