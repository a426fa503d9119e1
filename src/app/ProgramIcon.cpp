#include "app/ProgramIcon.h"

#include <QDir>

QIcon ProgramIcon() {
  QIcon icon;
  // The same pictures the desktop's icon theme gets, built into the program.
  const QDir sizes(QStringLiteral(":/icons"));
  for (const QString& size : sizes.entryList(QDir::Dirs)) {
    icon.addFile(sizes.filePath(size + QStringLiteral("/apps/org.vkd27.config.png")));
  }
  return icon;
}
