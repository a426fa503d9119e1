#pragma once

#include <QString>
#include <stdexcept>

// Base of the errors the core raises. The message is display text in English; callers that
// show it to a user may instead map `Key()` to a language text when one is set.
class EVkdError : public std::runtime_error {
 public:
  explicit EVkdError(const QString& message, QString key = {})
      : std::runtime_error(message.toStdString()), FMessage(message), FKey(std::move(key)) {}
  const QString& Message() const { return FMessage; }
  const QString& Key() const { return FKey; }

 private:
  QString FMessage;
  QString FKey;
};

// A value that cannot be written in its wire encoding (too large, negative, not a number).
class EEncodeError : public EVkdError {
 public:
  using EVkdError::EVkdError;
};

// Bytes that cannot be read as the encoding they should hold (a non-decimal nibble, ...).
class EDecodeError : public EVkdError {
 public:
  using EVkdError::EVkdError;
};
