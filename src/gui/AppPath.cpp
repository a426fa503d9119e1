/*
 * Keeps one process-wide program folder and installed flag in a function-local static. AppPath is
 * empty until SetAppPath runs, which InitAppPathFromProgram calls with the program's data folder.
 */
#include "gui/AppPath.h"

#include "common/DataFolder.h"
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
  // "C:/App" becomes "C:/App/".
  if (!path.endsWith(u'/')) {
    path += u'/';
  }
  Value() = {path, installed};
  SetLanguageFolder(path);  // the language files lie with the other files
}

bool AppInstalled() {
  return Value().Installed;
}

void InitAppPathFromProgram() {
  bool installed = false;
  const QString folder = ProgramDataFolder(&installed);
  SetAppPath(folder, installed);
}
