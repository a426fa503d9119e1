/*
 * Picks the data folder: the program folder itself when any file matching Language.* lies in it,
 * otherwise the path VKD_DATA_FROM_BIN names relative to that folder, with ".." parts resolved.
 */
#include "common/DataFolder.h"

#include <QCoreApplication>
#include <QDir>

QString ProgramDataFolder(const QString& programFolder, bool* installed) {
  const QDir folder(programFolder);
  const bool besideProgram =
      !folder.entryList({QStringLiteral("Language.*")}, QDir::Files).isEmpty();
  // installed is optional; a null pointer just skips reporting.
  if (installed) {
    *installed = !besideProgram;
  }
  if (besideProgram) {
    return folder.absolutePath();
  }
  return QDir::cleanPath(folder.absoluteFilePath(QStringLiteral(VKD_DATA_FROM_BIN)));
}

QString ProgramDataFolder(bool* installed) {
  return ProgramDataFolder(QCoreApplication::applicationDirPath(), installed);
}
