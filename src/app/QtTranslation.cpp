/*
 * Maps the program's three-letter language codes to the names of Qt's qtbase translation files and
 * keeps at most one such translator installed. LoadQtTranslation deletes the translator installed
 * before, then tries each candidate name in order and installs the first that loads. That
 * translator is held in a QPointer, so one deleted elsewhere reads as null.
 */
#include "app/QtTranslation.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QPointer>
#include <QTranslator>
#include <array>

namespace {

struct TQtLanguage {
  const char* Code;
  const char* Names;  // comma-separated, best first
};

// Qt ships Portuguese only as Brazilian Portuguese; its buttons read the same in Portugal.
constexpr std::array kQtLanguages = std::to_array<TQtLanguage>({
    {"CSY", "cs"},
    {"DEU", "de"},
    {"ESP", "es"},
    {"FRA", "fr"},
    {"ITA", "it"},
    {"PTG", "pt_PT,pt,pt_BR"},
    {"RUS", "ru"},
    {"SKY", "sk"},
    {"TRK", "tr"},
});

QPointer<QTranslator>& Installed() {
  static QPointer<QTranslator> translator;
  return translator;
}

}  // namespace

QStringList QtTranslationNames(const QString& languageCode) {
  for (const TQtLanguage& language : kQtLanguages) {
    // The match ignores case, so "deu" and "DEU" both give "de". A code not in the table, English
    // included, gives an empty list and therefore no translator.
    if (languageCode.compare(QLatin1String(language.Code), Qt::CaseInsensitive) == 0) {
      return QString::fromLatin1(language.Names).split(u',');
    }
  }
  return {};
}

bool LoadQtTranslation(const QString& languageCode) {
  QCoreApplication* app = QCoreApplication::instance();
  if (app == nullptr) {
    return false;
  }
  // The old translator goes before the new one is loaded, so a failed load leaves Qt's texts in
  // English rather than in the previous language.
  delete Installed().data();  // a deleted translator takes itself out of the application
  const QDir folder(QLibraryInfo::path(QLibraryInfo::TranslationsPath));
  for (const QString& name : QtTranslationNames(languageCode)) {
    const QString file = folder.filePath(QStringLiteral("qtbase_%1.qm").arg(name));
    // The translator is parented to the application. One that fails to load is freed by unique_ptr
    // when the iteration ends.
    auto translator = std::make_unique<QTranslator>(app);
    if (QFile::exists(file) && translator->load(file)) {
      QCoreApplication::installTranslator(translator.get());
      Installed() = translator.release();
      return true;
    }
  }
  return false;
}
