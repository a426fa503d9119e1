/*
 * Shows the open and save dialogs for access-card list files, each built fresh through
 * AccessDialog.
 */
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

QString AskOpenCardFile(const QString& proposed) {
  TFileDialogOptions options = AccessDialog("Title_Open");
  // The open dialog starts at the proposed file or folder.
  options.FileName = proposed;
  return MessageBoxes().OpenFileName(options);
}

QString AskSaveCardFile() {
  return AskSaveFileName(AccessDialog("Title_Save"));
}
