#include "lang/LanguageFolder.h"

#include <QCoreApplication>
#include <QDir>

#include "common/DataFolder.h"
#include "lang/LanguageFile.h"
#include "lang/LanguageStr.h"

namespace {

QString& Folder() {
  static QString folder;
  return folder;
}

}  // namespace

void SetLanguageFolder(const QString& folder) {
  Folder() = folder;
}

QString LanguageFolder() {
  if (Folder().isEmpty() && QCoreApplication::instance()) {
    return ProgramDataFolder();
  }
  return Folder();
}

bool LoadLanguage(const QString& code, QString* error) {
  const QString path = QDir(LanguageFolder()).filePath(QStringLiteral("Language.") + code);
  const bool loaded = LoadLanguageFile(path, error);
  AssignLanguageTexts();
  return loaded;
}
