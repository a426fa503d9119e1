/*
 * Locates the language files and loads one by its code, judging whether a file is a language file
 * at all by how many of the program's keys it holds. Every path through LoadLanguage ends in
 * AssignLanguageTexts, so LangText shows whatever texts are current after the call.
 */
#include "lang/LanguageFolder.h"

#include <QCoreApplication>
#include <QDir>

#include "common/DataFolder.h"
#include "lang/LanguageFile.h"
#include "lang/LanguageKeys.h"
#include "lang/LanguageStr.h"

namespace {

QString& Folder() {
  static QString folder;
  return folder;
}

const QString kEnglish = QStringLiteral("ENU");

QString LanguageFilePathOf(const QString& code) {
  return QDir(LanguageFolder()).filePath(QStringLiteral("Language.") + code);
}

int KnownKeyCount(const TLanguageTexts& texts) {
  int known = 0;
  for (const char* key : kLanguageKeys) {
    known += texts.Contains(QString::fromLatin1(key)) ? 1 : 0;
  }
  return known;
}

}  // namespace

void SetLanguageFolder(const QString& folder) {
  Folder() = folder;
}

QString LanguageFolder() {
  // Without a QCoreApplication the data folder is not asked for, and the unset, empty folder is
  // returned.
  if (Folder().isEmpty() && QCoreApplication::instance()) {
    return ProgramDataFolder();
  }
  return Folder();
}

bool LoadLanguage(const QString& code, QString* error, bool* damaged) {
  if (damaged) {
    *damaged = false;
  }
  TLanguageTexts texts;
  const QString path = LanguageFilePathOf(code);
  if (!ReadLanguageFile(path, texts, error)) {
    AssignLanguageTexts();
    return false;
  }
  // A file holding fewer than half the keys counts as damaged. With 200 keys, 99 known keys is
  // refused and 100 passes.
  if (const int known = KnownKeyCount(texts); known * 2 < kLanguageKeyCount) {
    if (error) {
      *error = QStringLiteral("The language file %1 is damaged: it holds %2 of %3 texts")
                   .arg(QDir::toNativeSeparators(path))
                   .arg(known)
                   .arg(kLanguageKeyCount);
    }
    if (damaged) {
      *damaged = true;
    }
    TLanguageTexts english;
    // English replaces the current texts only when it was not the code asked for and is itself at
    // least half complete. Otherwise the texts from before stay in use.
    if (code.compare(kEnglish, Qt::CaseInsensitive) != 0 &&
        ReadLanguageFile(LanguageFilePathOf(kEnglish), english) &&
        KnownKeyCount(english) * 2 >= kLanguageKeyCount) {
      UseLanguageTexts(std::move(english));
    }
    AssignLanguageTexts();
    return false;
  }
  UseLanguageTexts(std::move(texts));
  AssignLanguageTexts();
  return true;
}
