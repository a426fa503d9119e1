#pragma once

#include <QString>

#include "common/Errors.h"
#include "ops/OpMessages.h"

// The error stop of a device operation: the operation ends here; what it wrote into the
// device object before stays. Key() is the language key of the message, Message() its
// English text.
class EDeviceOpError : public EVkdError {
 public:
  enum class TCause {
    Link,     // the exchange failed: no acknowledgement, no reply, time-out, no station
    Reply,    // the station answered with something else than the expected reply
    Refused,  // the operation refused the values before sending anything
  };

  EDeviceOpError(const TOpMessage& message, TCause cause)
      : EDeviceOpError(message, cause, QString::fromUtf8(message.Text)) {}
  // With the English text filled in, for a message that carries values.
  EDeviceOpError(const TOpMessage& message, TCause cause, const QString& text)
      : EVkdError(text, QString::fromLatin1(message.Key)), FCause(cause) {}

  TCause Cause() const { return FCause; }

 private:
  TCause FCause;
};

// The caller asked a long operation to stop; not an error to report.
class EDeviceOpCancelled : public EVkdError {
 public:
  EDeviceOpCancelled() : EVkdError(QStringLiteral("Operation cancelled")) {}
};
