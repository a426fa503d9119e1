#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QDomDocument>
#include <QDomElement>
#include <QString>

#include "common/XmlShape.h"

// Shared reading and writing of the program's XML files (device files, card lists).
//
// Written files are UTF-16 little-endian with a byte-order mark, declare the encoding
// "Unicode", put one element per line indented by two spaces per level and end lines in
// CR LF. Read files may also be UTF-8 or UTF-16 without a byte-order mark.

// Files above this size are refused before they are parsed.
inline constexpr qint64 kMaxXmlFileSize = 16 * 1024 * 1024;

// The declaration every written file starts with.
inline constexpr const char* kXmlDeclaration = R"(<?xml version="1.0" encoding="Unicode"?>)";

// The file's bytes; throws EFileError when it cannot be read or is too large.
QByteArray ReadXmlFileBytes(const QString& fileName);

// The document text, its encoding told from the first bytes; throws EFileError when the
// bytes are not valid in that encoding.
QString DecodeXmlBytes(const QByteArray& bytes, const QString& fileName);

// Parses document text; throws EFileError with the reader's message and position, and
// before building anything when the text carries a DTD or nests too deep.
// limit: the most elements the format allows at one depth, also checked before building.
QDomDocument ParseXmlText(const QString& text, const QString& fileName,
                          const TXmlElementLimit& limit = {});

// DecodeXmlBytes and ParseXmlText in one: the document in a file's bytes.
QDomDocument ParseXmlBytes(const QByteArray& bytes, const QString& fileName,
                           const TXmlElementLimit& limit = {});

// ReadXmlFileBytes and ParseXmlBytes in one.
QDomDocument LoadXmlFile(const QString& fileName);

// The first child element of parent with this name (case-sensitive), or a null element.
QDomElement FindChildElement(const QDomNode& parent, const QString& name);

// A required attribute as text; throws EFileError naming the attribute and element.
QString RequireText(const QDomElement& element, const QString& name);
// A required attribute holding a decimal 32-bit integer; throws EFileError naming both.
int RequireInteger(const QDomElement& element, const QString& name);

// Turns what QXmlStreamWriter wrote (auto-formatted, indent 2, without a declaration) into
// the bytes of a file in the written layout.
QByteArray EncodeXmlFile(const QString& writtenBody);

// Replaces the file with bytes only once they are completely written, so a failed save
// leaves the previous file as it was; throws EFileError when it cannot.
void WriteFileSafely(const QString& fileName, const QByteArray& bytes);

// Number in the general format, up to 15 significant digits, user's decimal separator.
QString FormatGeneralFloat(double value);
// Local date and time in the user's short date and long time formats.
QString FormatLocalDateTime(const QDateTime& dateTime);
