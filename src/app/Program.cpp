#include "app/Program.h"

#include <QStyleFactory>

#include "app/ConfigFile.h"
#include "app/MainForm.h"
#include "app/SplashForm.h"
#include "data/FieldTexts.h"
#include "gui/AppPath.h"
#include "gui/ApplicationTitle.h"
#include "gui/MessageBoxes.h"
#include "gui/VkdApplication.h"
#include "lang/LanguageStr.h"
#include "lang/LocaleLanguageCode.h"

QStringList StartUpSettings(const QString& localeCode) {
  QStringList errors;
  const QString written = EnsureConfigFile(localeCode);
  if (!written.isEmpty()) {
    errors << written;
  }
  const TConfigLoad loaded = LoadConfigFile();
  if (!loaded.Error.isEmpty()) {
    errors << loaded.Error;
  }
  SetApplicationTitle(UnnamedApplicationTitle());
  return errors;
}

int RunProgram(TVkdApplication& app) {
  TVkdApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
  TVkdApplication::setApplicationName(QStringLiteral("vkd27-config"));
  InitAppPathFromProgram();
  // Core messages that have a language key (such as "Invalid file") follow the language.
  SetLangTextResolver([](const QString& key) { return LangText(key); });

  const QStringList errors = StartUpSettings(GetLocaleLanguageCode());
  for (const QString& error : errors) {
    ShowError(error);  // before the splash, which would cover the box
  }
  TSplashForm splash;
  TMainForm mainForm(&splash);
  mainForm.show();
  return app.exec();
}
