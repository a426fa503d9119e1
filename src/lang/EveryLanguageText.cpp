/*
 * Gathers one key's text from every Language.* file in the language folder, in file-name order. It
 * skips files that cannot be read, empty texts and texts already collected, so each distinct text
 * appears once, in the order it was first found.
 */
#include "lang/EveryLanguageText.h"

#include <QDir>

#include "lang/LanguageFile.h"
#include "lang/LanguageFolder.h"
#include "lang/LanguageTexts.h"

QStringList TextsInEveryLanguage(const QString& key) {
  QStringList texts;
  const QFileInfoList files =
      QDir(LanguageFolder()).entryInfoList({QStringLiteral("Language.*")}, QDir::Files, QDir::Name);
  for (const QFileInfo& info : files) {
    TLanguageTexts entries;
    if (!ReadLanguageFile(info.filePath(), entries)) {
      continue;
    }
    const QString text = entries.Value(key);
    if (!text.isEmpty() && !texts.contains(text)) {
      texts << text;
    }
  }
  return texts;
}
