#include "gui/AppPath.h"

#include <QCoreApplication>

#include "lang/LanguageFolder.h"

namespace {

QString& AppPathValue() {
  static QString path;
  return path;
}

}  // namespace

const QString& AppPath() {
  return AppPathValue();
}

void SetAppPath(const QString& folder) {
  QString path = folder;
  if (!path.endsWith(u'/')) {
    path += u'/';
  }
  AppPathValue() = path;
  SetLanguageFolder(path);  // the language files lie beside the program too
}

void InitAppPathFromProgram() {
  SetAppPath(QCoreApplication::applicationDirPath());
}
