/*
 * Reads language files from disk into TLanguageTexts and holds the process-wide set made current
 * by the last successful load. Reading finds the file even when its name differs in case, caps its
 * size, then decodes and parses it. LoadLanguageFile swaps the result in only after the read has
 * succeeded.
 */
#include "lang/LanguageFile.h"

#include <QDir>
#include <QFileInfo>

#include "common/BoundedFile.h"

namespace {

TLanguageTexts& CurrentTexts() {
  static TLanguageTexts texts;
  return texts;
}

// Lets callers pass null when they do not want the reason.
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
  // Hidden files are listed too, so a file whose name starts with a dot can still be matched.
  const QStringList names = folder.entryList(QDir::Files | QDir::Hidden, QDir::Name);
  for (const QString& name : names) {
    if (name.compare(info.fileName(), Qt::CaseInsensitive) == 0) {
      return folder.filePath(name);
    }
  }
  return {};
}

bool LoadLanguageFile(const QString& path, QString* error) {
  TLanguageTexts texts;
  if (!ReadLanguageFile(path, texts, error)) {
    return false;
  }
  UseLanguageTexts(std::move(texts));
  return true;
}

void UseLanguageTexts(TLanguageTexts texts) {
  CurrentTexts() = std::move(texts);
}

bool ReadLanguageFile(const QString& path, TLanguageTexts& texts, QString* error) {
  const QString found = FindFileIgnoringCase(path);
  if (found.isEmpty()) {
    SetError(error, QStringLiteral("No language file %1").arg(QDir::toNativeSeparators(path)));
    return false;
  }
  QByteArray bytes;
  QString readError;
  if (!ReadBoundedFile(found, kMaxLanguageFileSize, bytes, readError)) {
    SetError(error, readError);
    return false;
  }
  texts = TLanguageTexts::FromText(DecodeLanguageFile(bytes));
  return true;
}

const TLanguageTexts& LanguageTexts() {
  return CurrentTexts();
}
