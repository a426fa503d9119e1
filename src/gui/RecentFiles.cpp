#include "gui/RecentFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

namespace {

constexpr int kMaxRecentFiles = 8;
// Eight paths fit many times over; anything larger is not ours.
constexpr qint64 kMaxListBytes = 64 * 1024;

void Write(const QStringList& files) {
  const QString path = RecentFilesPath();
  QDir().mkpath(QFileInfo(path).absolutePath());
  QSaveFile out(path);
  if (out.open(QIODevice::WriteOnly)) {
    out.write(files.join(u'\n').toUtf8() + '\n');
    out.commit();  // a list that cannot be kept is no reason to bother the user
  }
}

}  // namespace

QString RecentFilesPath() {
  return QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation) +
         QStringLiteral("/RecentFiles");
}

QStringList RecentFiles() {
  const QFileInfo info(RecentFilesPath());
  if (!info.isFile() || info.size() > kMaxListBytes) {
    return {};
  }
  QFile in(info.filePath());
  if (!in.open(QIODevice::ReadOnly)) {
    return {};
  }
  QStringList files;
  for (const QString& line : QString::fromUtf8(in.read(kMaxListBytes)).split(u'\n')) {
    if (QDir::isAbsolutePath(line) && !files.contains(line) && files.size() < kMaxRecentFiles) {
      files << line;
    }
  }
  return files;
}

void AddRecentFile(const QString& file) {
  if (file.isEmpty()) {
    return;
  }
  const QString path = QFileInfo(file).absoluteFilePath();
  QStringList files = RecentFiles();
  files.removeAll(path);
  files.prepend(path);
  Write(files.mid(0, kMaxRecentFiles));
}

void RemoveRecentFile(const QString& file) {
  QStringList files = RecentFiles();
  if (files.removeAll(QFileInfo(file).absoluteFilePath()) > 0) {
    Write(files);
  }
}

void ClearRecentFiles() {
  QFile::remove(RecentFilesPath());
}
