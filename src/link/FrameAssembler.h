#pragma once

#include <QByteArray>

// Collects a received frame byte by byte as the serial line delivers it. The communication
// thread feeds every byte it reads and stops at the first one that ends the frame (or when
// the line pauses); what it then holds is checked as a whole.
class TFrameAssembler {
 public:
  // Takes the next byte; true when the frame is over: complete, or no longer able to become
  // a valid frame. Never throws.
  bool Feed(quint8 byte);

  // The unescaped frame once Feed reported it complete, else the bytes collected since the
  // start marker (empty when the first byte was not one).
  const QByteArray& Frame() const { return FFrame; }
  // Every byte fed, for the log.
  const QByteArray& Raw() const { return FRaw; }

 private:
  bool Over(quint8 byte);

  QByteArray FFrame;
  QByteArray FRaw;
};
