#pragma once

#include <QString>

#include "common/Errors.h"
#include "ops/OpMessages.h"

// The error stop of a device operation: the operation ends here; what it wrote into the
// device object before stays. Key() is the language key of the message, Message() its
// English text with Suffix() and the note after it.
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

  // The message followed by suffix, a text the same in every language (a refusal's code).
  static EDeviceOpError WithSuffix(const TOpMessage& message, TCause cause, const QString& suffix) {
    EDeviceOpError error(message, cause, QString::fromUtf8(message.Text) + suffix);
    error.FSuffix = suffix;
    return error;
  }

  TCause Cause() const { return FCause; }
  const QString& Suffix() const { return FSuffix; }
  // The code of the station's refusal the suffix names, or empty.
  QString RefusalCode() const {
    const QString mark = QStringLiteral(" Code:");
    return FCause == TCause::Reply && FSuffix.startsWith(mark) ? FSuffix.mid(mark.size())
                                                               : QString();
  }
  // A second message after the first, its "%s" replaced by NoteArg(); empty key: none.
  const QString& NoteKey() const { return FNoteKey; }
  const QString& NoteText() const { return FNoteText; }
  const QString& NoteArg() const { return FNoteArg; }

  // The same stop with a note after its message.
  EDeviceOpError WithNote(const TOpMessage& note, const QString& arg) const {
    return EDeviceOpError(*this, QString::fromLatin1(note.Key), QString::fromUtf8(note.Text), arg);
  }

 private:
  EDeviceOpError(const EDeviceOpError& base, const QString& noteKey, const QString& noteText,
                 const QString& noteArg)
      : EVkdError(base.Message() + Note(noteText, noteArg), base.Key()),
        FCause(base.FCause),
        FSuffix(base.FSuffix),
        FNoteKey(noteKey),
        FNoteText(noteText),
        FNoteArg(noteArg) {}

  static QString Note(const QString& text, const QString& arg) {
    return text.isEmpty() ? QString()
                          : QStringLiteral("\n") + QString(text).replace(QLatin1String("%s"), arg);
  }

  TCause FCause;
  QString FSuffix;
  QString FNoteKey;
  QString FNoteText;
  QString FNoteArg;
};

// The caller asked a long operation to stop; not an error to report.
class EDeviceOpCancelled : public EVkdError {
 public:
  EDeviceOpCancelled() : EVkdError(QStringLiteral("Operation cancelled")) {}
};
