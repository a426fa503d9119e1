#pragma once

#include <QtGlobal>

// Line settings through the kernel's termios2 interface, which takes any bit rate (the bus
// runs at 9615, which the classic speed table lacks). Kept apart because its header clashes
// with <termios.h>.

// 8 data bits, no parity, one stop bit, raw binary (no echo, no line editing, no byte
// translation, no software flow control), reads that never block, at the given bit rate.
// Other settings stay as the driver reported them. False when the driver refuses.
bool ConfigureRawPort(int fd, quint32 baud);

// The input bit rate the driver reports, 0 when it cannot be read.
quint32 ReadPortBaud(int fd);

// Drops everything in both driver queues.
void FlushPort(int fd);
