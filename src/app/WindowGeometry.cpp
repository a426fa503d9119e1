/*
 * Keeps the main window's geometry under one key in an INI file of its own, in the user's writable
 * configuration folder. Restoring reads the value back and leaves the window as it is when nothing
 * was saved.
 */
#include "app/WindowGeometry.h"

#include <QSettings>
#include <QStandardPaths>
#include <QWidget>

namespace {

const QString kGeometryKey = QStringLiteral("MainWindow/Geometry");

}  // namespace

QString WindowGeometryFile() {
  return QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation) +
         QStringLiteral("/Window.ini");
}

void RestoreWindowGeometry(QWidget& window) {
  const QSettings settings(WindowGeometryFile(), QSettings::IniFormat);
  const QByteArray geometry = settings.value(kGeometryKey).toByteArray();
  // An empty value means there is no file or no key yet, as on the first run.
  if (!geometry.isEmpty()) {
    window.restoreGeometry(geometry);  // keeps the window on a screen that is there
  }
}

void SaveWindowGeometry(const QWidget& window) {
  QSettings settings(WindowGeometryFile(), QSettings::IniFormat);
  settings.setValue(kGeometryKey, window.saveGeometry());
}
