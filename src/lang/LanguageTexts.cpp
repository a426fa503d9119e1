/*
 * Turns a language file's bytes into text according to its byte-order mark, then parses that text
 * into a hash from case-folded keys to values. Keys are folded once when stored and again on every
 * lookup, so any spelling of a key finds its line.
 */
#include "lang/LanguageTexts.h"

#include <QStringDecoder>

#include "common/CodePage.h"

namespace {

QString DecodeUtf16(const QByteArray& bytes, QStringConverter::Encoding encoding) {
  QStringDecoder decoder(encoding, QStringConverter::Flag::Stateless);
  return decoder.decode(bytes);
}

}  // namespace

QString DecodeLanguageFile(const QByteArray& bytes) {
  if (bytes.startsWith("\xEF\xBB\xBF")) {
    return QString::fromUtf8(bytes.constData() + 3, bytes.size() - 3);
  }
  if (bytes.startsWith("\xFF\xFE")) {
    return DecodeUtf16(bytes.mid(2), QStringConverter::Utf16LE);
  }
  if (bytes.startsWith("\xFE\xFF")) {
    return DecodeUtf16(bytes.mid(2), QStringConverter::Utf16BE);
  }
  return AnsiToText(bytes);
}

TLanguageTexts TLanguageTexts::FromText(const QString& text) {
  TLanguageTexts result;
  qsizetype start = 0;
  const qsizetype size = text.size();
  while (start < size) {
    qsizetype end = start;
    // Scans by hand to the next CR or LF, so all three line endings split lines the same way.
    while (end < size && text[end] != u'\r' && text[end] != u'\n') {
      ++end;
    }
    const QStringView line = QStringView(text).sliced(start, end - start);
    const qsizetype eq = line.indexOf(u'=');
    if (eq >= 0) {
      // Only the first = splits the line, so "k=a=b" gives the value "a=b".
      QString key = line.first(eq).toString().toCaseFolded();
      if (!result.FValues.contains(key)) {  // the first line of a key wins
        result.FValues.insert(std::move(key), line.sliced(eq + 1).toString());
      }
    }
    // Steps past the line break. A CR followed by LF counts as one break, so "a=1\r\nb=2" gives
    // the lines "a=1" and "b=2".
    start = end + 1;
    if (end + 1 < size && text[end] == u'\r' && text[end + 1] == u'\n') {
      ++start;
    }
  }
  return result;
}

bool TLanguageTexts::Contains(const QString& key) const {
  return FValues.contains(key.toCaseFolded());
}

QString TLanguageTexts::Value(const QString& key) const {
  return FValues.value(key.toCaseFolded());
}
