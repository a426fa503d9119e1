#include "lang/LanguageFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

TLanguageTexts& CurrentTexts() {
  static TLanguageTexts texts;
  return texts;
}

void SetError(QString* error, const QString& text) {
  if (error) {
    *error = text;
  }
}

}  // namespace

QString FindFileIgnoringCase(const QString& path) {
  const QFileInfo info(path);
  if (info.isFile()) {
    return path;
  }
  const QDir folder = info.dir();
  const QStringList names = folder.entryList(QDir::Files | QDir::Hidden, QDir::Name);
  for (const QString& name : names) {
    if (name.compare(info.fileName(), Qt::CaseInsensitive) == 0) {
      return folder.filePath(name);
    }
  }
  return {};
}

bool LoadLanguageFile(const QString& path, QString* error) {
  const QString found = FindFileIgnoringCase(path);
  if (found.isEmpty()) {
    SetError(error, QStringLiteral("No language file %1").arg(QDir::toNativeSeparators(path)));
    return false;
  }
  QFile file(found);
  if (!file.open(QIODevice::ReadOnly)) {
    SetError(error, QStringLiteral("Cannot read %1: %2")
                        .arg(QDir::toNativeSeparators(found), file.errorString()));
    return false;
  }
  // Read one byte past the limit so that a file growing or lying about its size is caught.
  const QByteArray bytes = file.read(kMaxLanguageFileSize + 1);
  if (bytes.size() > kMaxLanguageFileSize) {
    SetError(error, QStringLiteral("%1 is larger than %2 bytes, not a language file")
                        .arg(QDir::toNativeSeparators(found))
                        .arg(kMaxLanguageFileSize));
    return false;
  }
  if (file.error() != QFileDevice::NoError) {
    SetError(error, QStringLiteral("Cannot read %1: %2")
                        .arg(QDir::toNativeSeparators(found), file.errorString()));
    return false;
  }
  CurrentTexts() = TLanguageTexts::FromText(DecodeLanguageFile(bytes));
  return true;
}

const TLanguageTexts& LanguageTexts() {
  return CurrentTexts();
}
