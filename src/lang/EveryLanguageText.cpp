#include "lang/EveryLanguageText.h"

#include <QDir>
#include <QFile>

#include "lang/LanguageFile.h"
#include "lang/LanguageFolder.h"
#include "lang/LanguageTexts.h"

QStringList TextsInEveryLanguage(const QString& key) {
  QStringList texts;
  const QFileInfoList files =
      QDir(LanguageFolder()).entryInfoList({QStringLiteral("Language.*")}, QDir::Files, QDir::Name);
  for (const QFileInfo& info : files) {
    QFile file(info.filePath());
    if (info.size() > kMaxLanguageFileSize || !file.open(QIODevice::ReadOnly)) {
      continue;
    }
    const QString text = TLanguageTexts::FromText(DecodeLanguageFile(file.readAll())).Value(key);
    if (!text.isEmpty() && !texts.contains(text)) {
      texts << text;
    }
  }
  return texts;
}
