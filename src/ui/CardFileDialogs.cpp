#include "ui/CardFileDialogs.h"

#include "gui/MessageBoxes.h"

namespace {

const QString kAccessFilter = QStringLiteral("Access Card File(*.acd);;All File(*.*)");
const TFileDialogOptions kOpenAccessDialog{QStringLiteral("Open"), kAccessFilter,
                                           QStringLiteral("acd"), QString()};
const TFileDialogOptions kSaveAccessDialog{QStringLiteral("Save"), kAccessFilter,
                                           QStringLiteral("acd"), QString()};

}  // namespace

QString AskOpenCardFile() {
  return MessageBoxes().OpenFileName(kOpenAccessDialog);
}

QString AskSaveCardFile() {
  return AskSaveFileName(kSaveAccessDialog);
}
