/*
 * Keeps the recent-files list as one UTF-8 text file of absolute paths, one per line, newest
 * first, with at most eight entries. Every change reads the whole list back, edits it and rewrites
 * the file. Reading discards relative, duplicate and excess lines, so a hand-edited or damaged
 * file still yields a usable list.
 */
#include "gui/RecentFiles.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include "common/BoundedFile.h"
#include "common/WholeFile.h"

namespace {

constexpr int kMaxRecentFiles = 8;
// Eight paths fit many times over; anything larger is not ours.
constexpr qint64 kMaxListBytes = 64 * 1024;

void Write(const QStringList& files) {
  const QString path = RecentFilesPath();
  // Creates the configuration folder first, since it may not exist yet.
  QDir().mkpath(QFileInfo(path).absolutePath());
  QString error;
  // A list that cannot be kept is no reason to bother the user.
  WriteWholeFile(path, files.join(u'\n').toUtf8() + '\n', error);
}

}  // namespace

QString RecentFilesPath() {
  return QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation) +
         QStringLiteral("/RecentFiles");
}

QStringList RecentFiles() {
  QByteArray bytes;
  QString error;
  if (!QFileInfo::exists(RecentFilesPath()) ||
      !ReadBoundedFile(RecentFilesPath(), kMaxListBytes, bytes, error)) {
    return {};
  }
  QStringList files;
  for (const QString& line : QString::fromUtf8(bytes).split(u'\n')) {
    // The empty last piece left by the trailing newline fails isAbsolutePath and is skipped.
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
