#pragma once

#include <QStringList>

#include "ops/DeviceOpError.h"

// A stop whose message carries values: "%1", "%2", ... stand in its English text and in every
// language's text of its key.
class EDeviceOpArgsError : public EDeviceOpError {
 public:
  EDeviceOpArgsError(const TOpMessage& message, TCause cause, QStringList args)
      : EDeviceOpError(message, cause, Fill(QString::fromUtf8(message.Text), args)),
        FArgs(std::move(args)) {}

  const QStringList& Args() const { return FArgs; }

  // text with %1, %2, ... replaced by args, all in one pass (a value holding "%2" stays).
  static QString Fill(const QString& text, const QStringList& args) {
    QString filled = text;
    switch (args.size()) {
      case 0:
        return filled;
      case 1:
        return filled.arg(args[0]);
      case 2:
        return filled.arg(args[0], args[1]);
      case 3:
        return filled.arg(args[0], args[1], args[2]);
      default:
        return filled.arg(args[0], args[1], args[2], args[3]);
    }
  }

 private:
  QStringList FArgs;
};
