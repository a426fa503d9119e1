#include "ui/ErrorText.h"

#include "common/Errors.h"
#include "lang/LanguageKeys.h"
#include "lang/LanguageStr.h"

QString ErrorText(const EVkdError& error) {
  if (!error.Key().isEmpty() && LanguageKeyIndex(error.Key()) >= 0) {
    return LangText(error.Key());
  }
  return error.Message();
}
