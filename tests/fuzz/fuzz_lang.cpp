// The language file loader: decoding by byte-order mark and the key=value lines.
#include "FuzzTarget.h"
#include "lang/LanguageTexts.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const TLanguageTexts texts = TLanguageTexts::FromText(DecodeLanguageFile(FuzzBytes(data, size)));
  texts.Value(QStringLiteral("APP_Close"));
  return 0;
}
