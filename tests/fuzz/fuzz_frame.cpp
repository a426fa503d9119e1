// The line's bytes fed one at a time to the frame assembly the communication thread runs;
// each finished frame goes through the checks and parsing the thread applies.
#include "FuzzTarget.h"
#include "common/Errors.h"
#include "link/FrameAssembler.h"
#include "protocol/FrameCodec.h"

namespace {
void Dispatch(const QByteArray& frame) {
  bool valid = false;
  try {
    valid = CheckFrame(frame);
  } catch (const EDecodeError&) {
  }
  if (valid && !IsDeviceAck(frame)) {
    ParseReplyFrame(frame);
  }
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TFrameAssembler assembler;
  for (size_t i = 0; i < size; ++i) {
    if (assembler.Feed(data[i])) {
      Dispatch(assembler.Frame());
      assembler = TFrameAssembler();
    }
  }
  Dispatch(assembler.Frame());  // the line paused
  return 0;
}
