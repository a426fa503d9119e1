/*
 * Reads, decodes and parses the program's XML files into DOM documents, takes required attributes
 * from elements, and encodes and saves written files. Loading runs ReadXmlFileBytes,
 * DecodeXmlBytes and ParseXmlText in turn, and each throws EFileError naming the file when its
 * step fails. Writing runs EncodeXmlFile and then WriteFileSafely. The two formatting helpers give
 * numbers and dates in the system locale.
 */
#include "device/XmlFileIo.h"

#include <QLocale>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QXmlStreamReader>

#include "common/BoundedFile.h"
#include "common/WholeFile.h"
#include "common/XmlShape.h"
#include "data/FieldTexts.h"
#include "device/FileErrors.h"

namespace {
QString Quoted(const QString& fileName) {
  return QLatin1Char('"') + fileName + QLatin1Char('"');
}

// Encoding from the byte-order mark, or from how the "<" of the declaration is stored.
QStringConverter::Encoding DetectEncoding(const QByteArray& bytes, qsizetype& bomSize) {
  bomSize = 0;
  // An index past the end gives 0x100, which equals no byte, so a one-byte file such as "<"
  // matches no mark and no zero-byte pattern and falls through to UTF-8.
  const auto at = [&](qsizetype i) { return i < bytes.size() ? quint8(bytes[i]) : 0x100; };
  if (at(0) == 0xFF && at(1) == 0xFE) {
    bomSize = 2;
    return QStringConverter::Utf16LE;
  }
  if (at(0) == 0xFE && at(1) == 0xFF) {
    bomSize = 2;
    return QStringConverter::Utf16BE;
  }
  if (at(0) == 0xEF && at(1) == 0xBB && at(2) == 0xBF) {
    bomSize = 3;
    return QStringConverter::Utf8;
  }
  // Without a mark, the "<" that opens a document is stored with a zero byte: after it in
  // little-endian, before it in big-endian.
  if (at(0) != 0 && at(1) == 0) {
    return QStringConverter::Utf16LE;
  }
  if (at(0) == 0 && at(1) != 0) {
    return QStringConverter::Utf16BE;
  }
  return QStringConverter::Utf8;
}
}  // namespace

EInvalidFileError::EInvalidFileError()
    : EVkdError(LangTextOr("APP_InvalidFile", "Invalid file"), QStringLiteral("APP_InvalidFile")) {}

QByteArray ReadXmlFileBytes(const QString& fileName) {
  QByteArray bytes;
  QString error;
  if (!ReadBoundedFile(fileName, kMaxXmlFileSize, bytes, error)) {
    throw EFileError(error);
  }
  return bytes;
}

QString DecodeXmlBytes(const QByteArray& bytes, const QString& fileName) {
  qsizetype bomSize = 0;
  const QStringConverter::Encoding encoding = DetectEncoding(bytes, bomSize);
  QStringDecoder decoder(encoding, QStringConverter::Flag::Stateless);
  // The mark is sliced off so that it does not reach the parsed text.
  const QString text = decoder.decode(QByteArrayView(bytes).sliced(bomSize));
  if (decoder.hasError()) {
    throw EFileError(QStringLiteral("%1 is not valid %2 text")
                         .arg(Quoted(fileName),
                              QString::fromLatin1(QStringConverter::nameForEncoding(encoding))));
  }
  return text;
}

QDomDocument ParseXmlText(const QString& text, const QString& fileName,
                          const TXmlElementLimit& limit) {
  const QString problem = XmlShapeProblem(text, limit);
  if (!problem.isEmpty()) {
    throw EFileError(QStringLiteral("%1 cannot be read: %2").arg(Quoted(fileName), problem));
  }
  // The text is already decoded, so the declared encoding plays no part.
  QXmlStreamReader reader(text);
  QDomDocument document;
  QString message;
  int line = 0;
  int column = 0;
  // Namespace processing is off; the reader's message, line and column go into the error.
  if (!document.setContent(&reader, false, &message, &line, &column)) {
    throw EFileError(QStringLiteral("%1 is not a well-formed XML file: %2 (line %3, column %4)")
                         .arg(Quoted(fileName), message)
                         .arg(line)
                         .arg(column));
  }
  return document;
}

QDomDocument ParseXmlBytes(const QByteArray& bytes, const QString& fileName,
                           const TXmlElementLimit& limit) {
  return ParseXmlText(DecodeXmlBytes(bytes, fileName), fileName, limit);
}

QDomDocument LoadXmlFile(const QString& fileName) {
  return ParseXmlBytes(ReadXmlFileBytes(fileName), fileName);
}

QDomElement FindChildElement(const QDomNode& parent, const QString& name) {
  // Only direct children are searched, and the first match is returned.
  for (QDomElement child = parent.firstChildElement(); !child.isNull();
       child = child.nextSiblingElement()) {
    if (child.tagName() == name) {
      return child;
    }
  }
  return {};
}

QString RequireText(const QDomElement& element, const QString& name) {
  if (!element.hasAttribute(name)) {
    throw EFileError(QStringLiteral("Attribute \"%1\" is missing from element \"%2\"")
                         .arg(name, element.tagName()));
  }
  // An attribute that is present but empty gives an empty string without an error.
  return element.attribute(name);
}

int RequireInteger(const QDomElement& element, const QString& name) {
  const QString text = RequireText(element, name);
  bool ok = false;
  // Blanks around the number are allowed, but hexadecimal text or a value outside int range sets
  // ok to false. For example, " 42 " gives 42 while "0x2A" throws.
  const int value = text.trimmed().toInt(&ok, 10);
  if (!ok) {
    throw EFileError(QStringLiteral("Attribute \"%1\" of element \"%2\": '%3' is not a valid "
                                    "integer value")
                         .arg(name, element.tagName(), text));
  }
  return value;
}

QByteArray EncodeXmlFile(const QString& writtenBody) {
  // The body is trimmed so that exactly one line break separates it from the declaration. Every
  // line break becomes CR LF before the final one is added.
  QString text = QString::fromLatin1(kXmlDeclaration) + QLatin1Char('\n') + writtenBody.trimmed();
  text.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
  text += QLatin1String("\r\n");
  // WriteBom puts the byte-order mark first, which DetectEncoding looks for on reading.
  QStringEncoder encoder(QStringConverter::Utf16LE, QStringConverter::Flag::WriteBom);
  return encoder.encode(text);
}

void WriteFileSafely(const QString& fileName, const QByteArray& bytes) {
  QString error;
  if (!WriteWholeFile(fileName, bytes, error)) {
    throw EFileError(error);
  }
}

QString FormatGeneralFloat(double value) {
  // QString::number always writes '.', so it is swapped for the system's decimal point: 1234.5
  // becomes "1234,5" where the comma is the separator.
  QString text = QString::number(value, 'g', 15);
  return text.replace(QLatin1Char('.'), QLocale::system().decimalPoint());
}

QString FormatLocalDateTime(const QDateTime& dateTime) {
  const QLocale locale = QLocale::system();
  // The long time format, without the time zone some locales add to it.
  QString timeFormat = locale.timeFormat(QLocale::LongFormat);
  // The pattern drops each whole word of t letters together with the blanks before it, so
  // "HH:mm:ss t" becomes "HH:mm:ss".
  timeFormat.remove(QRegularExpression(QStringLiteral("\\s*\\bt+\\b")));
  return locale.toString(dateTime.date(), QLocale::ShortFormat) + QLatin1Char(' ') +
         locale.toString(dateTime.time(), timeFormat.trimmed());
}
