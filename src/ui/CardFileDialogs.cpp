#include "ui/CardFileDialogs.h"

#include <QFileInfo>

#include "gui/MessageBoxes.h"
#include "lang/LanguageStr.h"

namespace {

const QString kAccessFilter = QStringLiteral("Access Card File(*.acd);;All File(*.*)");
const TFileDialogOptions kOpenAccessDialog{QStringLiteral("Open"), kAccessFilter,
                                           QStringLiteral("acd"), QString()};
const TFileDialogOptions kSaveAccessDialog{QStringLiteral("Save"), kAccessFilter,
                                           QStringLiteral("acd"), QString()};

}  // namespace

QString AskOpenCardFile(const QString& proposed) {
  TFileDialogOptions options = kOpenAccessDialog;
  options.FileName = proposed;
  return MessageBoxes().OpenFileName(options);
}

QString AskSaveCardFile() {
  const QString file = MessageBoxes().SaveFileName(kSaveAccessDialog);
  if (file.isEmpty() || !QFileInfo::exists(file)) {
    return file;
  }
  return ConfirmYesNo(
             QString(LangText("APP_ConfirmReplaceFile")).replace(QLatin1String("%s"), file))
             ? file
             : QString();
}
