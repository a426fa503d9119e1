#pragma once

#include "common/Errors.h"

// A refused value or an operation the table's state does not allow. The message is meant
// for the user as it stands.
class EDatabaseError : public EVkdError {
 public:
  using EVkdError::EVkdError;
};
