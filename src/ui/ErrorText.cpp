#include "ui/ErrorText.h"

#include "common/Errors.h"
#include "lang/LanguageKeys.h"
#include "lang/LanguageStr.h"
#include "ops/DeviceOpError.h"

namespace {

QString TextOf(const QString& key, const QString& english) {
  return !key.isEmpty() && LanguageKeyIndex(key) >= 0 ? LangText(key) : english;
}

}  // namespace

QString ErrorText(const EVkdError& error) {
  const auto* stop = dynamic_cast<const EDeviceOpError*>(&error);
  if (stop == nullptr) {
    return TextOf(error.Key(), error.Message());
  }
  // The message's own text, without the suffix and note Message() carries in English.
  QString text =
      LanguageKeyIndex(stop->Key()) >= 0 ? LangText(stop->Key()) + stop->Suffix() : stop->Message();
  if (!stop->NoteKey().isEmpty() && LanguageKeyIndex(stop->Key()) >= 0) {
    text += QLatin1Char('\n') +
            TextOf(stop->NoteKey(), stop->NoteText()).replace(QLatin1String("%s"), stop->NoteArg());
  }
  return text;
}
