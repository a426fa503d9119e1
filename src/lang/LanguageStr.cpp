/*
 * Keeps one text per language key in a fixed array indexed like kLanguageKeys, filled by copying
 * from the current TLanguageTexts. So LangText costs one hash lookup and one array read.
 */
#include "lang/LanguageStr.h"

#include <array>

#include "lang/LanguageFile.h"
#include "lang/LanguageKeys.h"

namespace {

std::array<QString, kLanguageKeyCount>& Texts() {
  static std::array<QString, kLanguageKeyCount> texts;
  return texts;
}

}  // namespace

void AssignLanguageTexts() {
  const TLanguageTexts& source = LanguageTexts();
  std::array<QString, kLanguageKeyCount>& texts = Texts();
  for (int i = 0; i < kLanguageKeyCount; ++i) {
    texts[i] = source.Value(QString::fromLatin1(kLanguageKeys[i]));
  }
}

const QString& LangText(const QString& key) {
  const int index = LanguageKeyIndex(key);
  Q_ASSERT_X(index >= 0, "LangText", qPrintable(QStringLiteral("unknown key \"%1\"").arg(key)));
  if (index < 0) {
    // Callers receive a reference, so an unknown key needs a text that outlives the call.
    static const QString empty;
    return empty;
  }
  return Texts()[index];
}

const QString& LangText(const char* key) {
  return LangText(QString::fromLatin1(key));
}

QString LangFormat(const char* key, int n) {
  // Copies the text before replacing, so the stored text keeps its %d; every %d in the copy is
  // replaced.
  return QString(LangText(key)).replace(QLatin1String("%d"), QString::number(n));
}
