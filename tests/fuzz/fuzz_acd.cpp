// The card list file reader; what it accepts is written out again.
#include "FuzzTarget.h"
#include "common/Errors.h"
#include "device/CardListFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  try {
    QString add;
    QString del;
    const TCardList cards =
        ParseCardListFile(FuzzBytes(data, size), QStringLiteral("fuzz.acd"), add, del);
    BuildCardListFile(cards, add, del);
  } catch (const EVkdError&) {
  }
  return 0;
}
