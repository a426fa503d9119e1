/*
 * Buffers bytes from the start marker onward and, after each one, asks the frame codec whether
 * they now form a complete frame or never can.
 */
#include "link/FrameAssembler.h"

#include "common/Errors.h"
#include "protocol/FrameCodec.h"

bool TFrameAssembler::Feed(quint8 byte) {
  FRaw.append(static_cast<char>(byte));
  if (FFrame.isEmpty() && byte != Proto::kStartMarker) {
    return true;
  }
  FFrame.append(static_cast<char>(byte));
  if (FFrame.size() > Proto::kReceiveBufferLimit) {
    return true;
  }
  try {
    return Over(byte);
  } catch (const EDecodeError&) {
    return true;  // not decimal where the length must be: cannot become a frame
  }
}

bool TFrameAssembler::Over(quint8 byte) {
  if (byte == Proto::kEndMarker) {
    const QByteArray complete = TryCompleteFrame(FFrame);
    // An end marker that does not yet close a valid frame falls through to the abandon test, and
    // collection goes on.
    if (!complete.isEmpty()) {
      FFrame = complete;
      return true;
    }
  }
  return ShouldAbandonFrame(FFrame);
}
