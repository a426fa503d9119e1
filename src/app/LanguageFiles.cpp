#include "app/LanguageFiles.h"

#include "app/QtTranslation.h"
#include "gui/AppPath.h"
#include "lang/LanguageFile.h"
#include "lang/LanguageFolder.h"
#include "lang/LanguageTable.h"

QString LanguageFilePath(const QString& code) {
  return FindFileIgnoringCase(AppPath() + QStringLiteral("Language.") + code);
}

void LoadCurrentLanguage() {
  LoadLanguage(GetCurLanguageCode());
  LoadQtTranslation(GetCurLanguageCode());
}
