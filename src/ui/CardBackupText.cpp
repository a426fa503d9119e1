/*
 * Builds the texts around an automatic card backup: the model name the backup is filed under, and
 * the note a success message appends.
 */
#include "ui/CardBackupText.h"

#include <QDir>

#include "lang/LanguageStr.h"

QString BackupModelName(const QString& model) {
  return model.isEmpty() ? QStringLiteral("VKD27S") : model;
}

QString CardBackupNote(const QString& backup) {
  if (backup.isEmpty()) {
    return {};
  }
  return QLatin1Char('\n') + QString(LangText("APP_CardBackupTaken"))
                                 .replace(QLatin1String("%s"), QDir::toNativeSeparators(backup));
}
