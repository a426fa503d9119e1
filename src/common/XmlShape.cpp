/*
 * Runs one streaming pass of QXmlStreamReader over the text or bytes and returns the first shape
 * problem it meets, or an empty string. Both overloads share Check; only the text overload takes
 * an element limit.
 */
#include "common/XmlShape.h"

#include <QXmlStreamReader>

namespace {
// The loop also stops when the reader hits a syntax error, because atEnd then becomes true.
QString Check(QXmlStreamReader& reader, const TXmlElementLimit& limit) {
  int depth = 0;
  int counted = 0;
  while (!reader.atEnd()) {
    switch (reader.readNext()) {
      case QXmlStreamReader::DTD:
        return QStringLiteral("it carries a document type declaration (line %1)")
            .arg(reader.lineNumber());
      case QXmlStreamReader::StartElement:
        if (++depth > kMaxXmlDepth) {
          return QStringLiteral("its elements are nested deeper than %1 levels (line %2)")
              .arg(kMaxXmlDepth)
              .arg(reader.lineNumber());
        }
        // Only start tags at exactly limit.Depth are counted, across the whole document. With
        // Depth 2 and Max 500, the 501st child of the root is refused.
        if (limit.Max > 0 && depth == limit.Depth && ++counted > limit.Max) {
          return QStringLiteral("it holds more than %1 %2 (line %3)")
              .arg(limit.Max)
              .arg(QLatin1String(limit.What))
              .arg(reader.lineNumber());
        }
        break;
      case QXmlStreamReader::EndElement:
        --depth;
        break;
      default:
        break;
    }
  }
  return {};
}
}  // namespace

QString XmlShapeProblem(const QString& text, const TXmlElementLimit& limit) {
  QXmlStreamReader reader(text);
  return Check(reader, limit);
}

QString XmlShapeProblem(const QByteArray& bytes) {
  QXmlStreamReader reader(bytes);
  return Check(reader, {});
}
