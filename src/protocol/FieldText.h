#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

// Text helpers shared by the command classes.

// Removes spaces and control characters at both ends.
QString TrimText(const QString& text);
QByteArray TrimBytes(const QByteArray& bytes);
// Bytes in the station's code page to display text, trimmed.
QString AnsiToTrimmedText(const QByteArray& bytes);

// The value of a text of 1 to 18 ASCII decimal digits; nothing for any other text (signs,
// spaces and hexadecimal are not numbers here).
std::optional<qint64> DecimalValue(const QString& text);
// As DecimalValue, or EEncodeError naming what the text was meant to be.
qint64 DecimalValueToSend(const QString& text, const QString& what);
