#include "ui/CardFileDialogs.h"

#include "gui/MessageBoxes.h"
#include "lang/LanguageStr.h"

namespace {

// Made when asked, so that they follow a language switch.
TFileDialogOptions AccessDialog(const char* titleKey) {
  return {LangText(titleKey), FileFilter("APP_AccessCardFile", QStringLiteral("*.acd"), true),
          QStringLiteral("acd"), QString()};
}

}  // namespace

QString AskOpenCardFile() {
  return MessageBoxes().OpenFileName(AccessDialog("Title_Open"));
}

QString AskSaveCardFile() {
  return AskSaveFileName(AccessDialog("Title_Save"));
}
