#pragma once

#include <QByteArray>

// Many RS485 adapters hand every byte the PC sends straight back. After a send the filter
// holds received bytes while they repeat the sent ones in order: a complete copy is the
// echo and is dropped; the first byte that differs releases what was held as received data.
// The station never answers with the very bytes it was sent, so a genuine frame is never
// lost, and a non-echoing adapter is delayed by at most one byte.
class TEchoFilter {
 public:
  // Expect these bytes back. Bytes still held from an earlier send are returned: they
  // were received data after all.
  QByteArray Sent(const QByteArray& bytes);
  // The received bytes that are not the echo, in order.
  QByteArray Feed(const QByteArray& received);
  // Gives up waiting for the rest of the echo; returns what was held.
  QByteArray Expire();
  bool Expecting() const { return !FExpected.isEmpty(); }

 private:
  QByteArray FExpected;
  qsizetype FMatched = 0;
};
