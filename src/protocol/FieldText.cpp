/*
 * Text helpers that trim station texts and turn decimal digit strings into numbers for encoding;
 * DecimalValueToSend turns a rejected text into EEncodeError.
 */
#include "protocol/FieldText.h"

#include "common/CodePage.h"
#include "common/Errors.h"

QString TrimText(const QString& text) {
  qsizetype first = 0;
  qsizetype last = text.size();
  // Any character at or below the space code counts as blank, so an all-blank text yields an empty
  // one.
  while (first < last && text[first].unicode() <= u' ') {
    ++first;
  }
  while (last > first && text[last - 1].unicode() <= u' ') {
    --last;
  }
  return text.mid(first, last - first);
}

QByteArray TrimBytes(const QByteArray& bytes) {
  qsizetype first = 0;
  qsizetype last = bytes.size();
  while (first < last && static_cast<quint8>(bytes[first]) <= ' ') {
    ++first;
  }
  while (last > first && static_cast<quint8>(bytes[last - 1]) <= ' ') {
    --last;
  }
  return bytes.mid(first, last - first);
}

QString AnsiToTrimmedText(const QByteArray& bytes) {
  return TrimText(AnsiToText(bytes));
}

std::optional<qint64> DecimalValue(const QString& text) {
  // At most eighteen digits keep value * 10 + digit below the qint64 limit; an empty text is
  // rejected.
  if (text.isEmpty() || text.size() > 18) {
    return std::nullopt;
  }
  qint64 value = 0;
  for (const QChar c : text) {
    if (c < u'0' || c > u'9') {
      return std::nullopt;
    }
    value = value * 10 + (c.unicode() - u'0');
  }
  return value;
}

qint64 DecimalValueToSend(const QString& text, const QString& what) {
  const std::optional<qint64> value = DecimalValue(text);
  if (!value) {
    throw EEncodeError(QStringLiteral("%1 \"%2\" is not a decimal number").arg(what, text));
  }
  return *value;
}
