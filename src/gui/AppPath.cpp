#include "gui/AppPath.h"

#include <QCoreApplication>
#include <QDir>

#include "lang/LanguageFolder.h"

namespace {

struct TAppPath {
  QString Path;
  bool Installed = false;
};

TAppPath& Value() {
  static TAppPath value;
  return value;
}

}  // namespace

const QString& AppPath() {
  return Value().Path;
}

void SetAppPath(const QString& folder, bool installed) {
  QString path = folder;
  if (!path.endsWith(u'/')) {
    path += u'/';
  }
  Value() = {path, installed};
  SetLanguageFolder(path);  // the language files lie with the other files
}

bool AppInstalled() {
  return Value().Installed;
}

QString ProgramFilesFolder(const QString& programFolder, bool* installed) {
  const QDir folder(programFolder);
  *installed = folder.entryList({QStringLiteral("Language.*")}, QDir::Files).isEmpty();
  if (!*installed) {
    return folder.absolutePath();
  }
  return QDir::cleanPath(folder.absoluteFilePath(QStringLiteral(VKD_DATA_FROM_BIN)));
}

void InitAppPathFromProgram() {
  bool installed = false;
  const QString folder = ProgramFilesFolder(QCoreApplication::applicationDirPath(), &installed);
  SetAppPath(folder, installed);
}
