#pragma once

#include "common/Errors.h"

// A file that is well-formed but not of the expected kind: the program shows the text of
// "APP_InvalidFile" ("Invalid file") and nothing more.
class EInvalidFileError : public EVkdError {
 public:
  EInvalidFileError();
};

// A file that cannot be read or written, is not well-formed, or holds a value that cannot be
// converted. The message says which file, element and attribute.
class EFileError : public EVkdError {
 public:
  using EVkdError::EVkdError;
};
