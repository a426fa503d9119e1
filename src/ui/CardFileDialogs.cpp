#include "ui/CardFileDialogs.h"

#include <QFileInfo>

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
  const QString file = MessageBoxes().SaveFileName(AccessDialog("Title_Save"));
  if (file.isEmpty() || !QFileInfo::exists(file)) {
    return file;
  }
  return ConfirmYesNo(
             QString(LangText("APP_ConfirmReplaceFile")).replace(QLatin1String("%s"), file))
             ? file
             : QString();
}
