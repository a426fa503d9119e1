/*
 * Fills "%s" patterns and looks up language keys through one process-wide resolver, held in a
 * function-local static that SetLangTextResolver replaces.
 */
#include "data/FieldTexts.h"

namespace {
TLangTextResolver& Resolver() {
  static TLangTextResolver resolver;
  return resolver;
}
}  // namespace

QString FormatFieldText(const QString& text, const QString& arg1, const QString& arg2) {
  // Filled by hand, never through printf: the arguments are user data.
  const QString args[] = {arg1, arg2};
  QString result;
  int next = 0;
  for (qsizetype i = 0; i < text.size(); ++i) {
    // Only the first two "%s" are filled, and an argument containing "%s" is not expanded again.
    // For example, "Field [%s]" with "Age" gives "Field [Age]".
    if (text[i] == QLatin1Char('%') && i + 1 < text.size() && text[i + 1] == QLatin1Char('s') &&
        next < 2) {
      result += args[next++];
      ++i;
    } else {
      result += text[i];
    }
  }
  return result;
}

void SetLangTextResolver(TLangTextResolver resolver) {
  Resolver() = std::move(resolver);
}

QString LangTextOr(const char* key, const char* english) {
  if (Resolver()) {
    const QString text = Resolver()(QString::fromLatin1(key));
    // An empty text from the resolver falls back to English.
    if (!text.isEmpty()) {
      return text;
    }
  }
  return QString::fromUtf8(english);
}
