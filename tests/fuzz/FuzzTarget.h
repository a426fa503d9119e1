#pragma once

#include <QByteArray>
#include <cstddef>
#include <cstdint>

// Every fuzz target defines this entry; libFuzzer drives it in a fuzzing build, the corpus
// runner over the seed files in an ordinary one.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

inline QByteArray FuzzBytes(const uint8_t* data, size_t size) {
  return QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
}
