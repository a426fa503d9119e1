#include "app/LanguageFiles.h"

#include <QDir>

#include "app/QtTranslation.h"
#include "gui/AppPath.h"
#include "lang/LanguageFile.h"
#include "lang/LanguageFolder.h"
#include "lang/LanguageStr.h"
#include "lang/LanguageTable.h"

QString LanguageFilePath(const QString& code) {
  return FindFileIgnoringCase(AppPath() + QStringLiteral("Language.") + code);
}

QString LoadCurrentLanguage() {
  bool damaged = false;
  LoadLanguage(GetCurLanguageCode(), nullptr, &damaged);
  LoadQtTranslation(damaged ? QStringLiteral("ENU") : GetCurLanguageCode());
  if (!damaged) {
    return {};
  }
  const QString path = AppPath() + QStringLiteral("Language.") + GetCurLanguageCode();
  // Without a usable English file either there is no text to say it in; the file's name
  // still tells which one to mend.
  QString text = LangText("APP_LanguageFileRefused");
  if (text.isEmpty()) {
    text = QStringLiteral("%s");
  }
  return text.replace(QLatin1String("%s"), QDir::toNativeSeparators(path));
}
