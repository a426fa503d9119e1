// The settings file parser, without the program-wide settings it feeds.
#include "FuzzTarget.h"
#include "common/ConfigXml.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TConfigValues values;
  ParseConfigText(FuzzBytes(data, size), values);
  return 0;
}
