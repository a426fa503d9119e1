/*
 * Holds one process-wide folder in a function-local static; only a non-empty file name changes it.
 */
#include "gui/RecentFolder.h"

#include <QFileInfo>

namespace {

QString& Folder() {
  static QString folder;
  return folder;
}

}  // namespace

QString RecentFolder() {
  return Folder();
}

void RememberFolderOf(const QString& file) {
  if (!file.isEmpty()) {
    Folder() = QFileInfo(file).absolutePath();
  }
}
