#pragma once

#include <QByteArray>

// Many RS485 adapters hand every byte the PC sends straight back, some only after the PC has
// sent more. The filter holds received bytes while they repeat the sent ones in order (all
// sends not yet echoed, one after the other): what repeats them is the echo and is dropped;
// the first byte that differs releases what was held as received data and ends the
// expectation. The station never answers with the very bytes it was sent, so a genuine frame
// is never lost, and a non-echoing adapter is delayed by at most one byte.
class TEchoFilter {
 public:
  // Expect these bytes back, after the echo of earlier sends still outstanding.
  void Sent(const QByteArray& bytes);
  // Bytes sent whose echo has not come yet.
  qsizetype Outstanding() const { return FExpected.size() - FMatched; }
  // The received bytes that are not the echo, in order.
  QByteArray Feed(const QByteArray& received);
  // Gives up waiting for the rest of the echo; returns what was held.
  QByteArray Expire();
  bool Expecting() const { return !FExpected.isEmpty(); }

 private:
  QByteArray FExpected;
  qsizetype FMatched = 0;
};
