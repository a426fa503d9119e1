/*
 * Strips the echo of sent bytes from received bytes by matching them against all outstanding sends
 * joined in order.
 */
#include "link/EchoFilter.h"

void TEchoFilter::Sent(const QByteArray& bytes) {
  FExpected += bytes;
}

QByteArray TEchoFilter::Feed(const QByteArray& received) {
  QByteArray out;
  for (qsizetype i = 0; i < received.size(); ++i) {
    if (FExpected.isEmpty()) {
      out.append(received.mid(i));
      break;
    }
    const char byte = received.at(i);
    // Example: expecting "AB", receiving "AB" gives nothing. Receiving "AX" gives the held "A" and
    // then "X", and the expectation ends, so any later bytes pass straight through.
    if (byte == FExpected.at(FMatched)) {
      if (++FMatched == FExpected.size()) {
        FExpected.clear();  // the whole echo: dropped
        FMatched = 0;
      }
      continue;
    }
    out.append(Expire());
    out.append(byte);
  }
  return out;
}

QByteArray TEchoFilter::Expire() {
  QByteArray held = FExpected.left(FMatched);
  FExpected.clear();
  FMatched = 0;
  return held;
}
