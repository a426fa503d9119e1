#include "app/Program.h"

#include <QImage>
#include <QStyleFactory>
#include <QTimer>
#include <cstdio>

#include "app/CommandLineLanguage.h"
#include "app/ConfigFile.h"
#include "app/MainForm.h"
#include "app/ProgramIcon.h"
#include "app/ProgramOptions.h"
#include "app/SingleInstance.h"
#include "app/SplashForm.h"
#include "data/FieldTexts.h"
#include "gui/AppPath.h"
#include "gui/ApplicationTitle.h"
#include "gui/MessageBoxes.h"
#include "gui/SafeConnect.h"
#include "gui/VkdApplication.h"
#include "lang/LanguageStr.h"
#include "lang/LocaleLanguageCode.h"

namespace {

// Long enough for the window to settle and the link to be tried once.
constexpr int kScreenshotDelayMs = 1500;

// Saves the window's picture, titled with the window title, then ends the program with
// the outcome.
void SaveScreenshotLater(TMainForm& window, const QString& file) {
  QTimer::singleShot(kScreenshotDelayMs, &window, [&window, file] {
    QImage picture = window.grab().toImage();
    picture.setText(QStringLiteral("Title"), window.windowTitle());
    const bool saved = picture.save(file, "PNG");
    if (!saved) {
      std::fprintf(stderr, "%s\n", qPrintable(ProgramCannotWriteText(file)));
    }
    QCoreApplication::exit(saved ? 0 : 1);
  });
}

}  // namespace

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
  if (!loaded.LanguageError.isEmpty()) {
    errors << loaded.LanguageError;
  }
  SetApplicationTitle(UnnamedApplicationTitle());
  return errors;
}

void NameProgram() {
  QCoreApplication::setApplicationName(QStringLiteral("vkd27-config"));
  QCoreApplication::setApplicationVersion(QStringLiteral(VKD_VERSION));
}

int RunProgram(TVkdApplication& app) {
  NameProgram();
  InitAppPathFromProgram();
  const TProgramOptions options = ParseProgramOptions(TVkdApplication::arguments().mid(1));
  if (const std::optional<int> status = AnswerCommandLine(options)) {
    return *status;
  }
  // The port can be held by one program only: a running one takes the file.
  if (!options.OpenFile.isEmpty() && options.ScreenshotFile.isEmpty() &&
      TSingleInstance::HandOver(options.OpenFile)) {
    return 0;
  }
  TVkdApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
  TVkdApplication::setDesktopFileName(QStringLiteral("org.vkd27.config"));
  TVkdApplication::setWindowIcon(ProgramIcon());
  // Core messages that have a language key (such as "Invalid file") follow the language.
  SetLangTextResolver([](const QString& key) { return LangText(key); });

  const QStringList errors = StartUpSettings(GetLocaleLanguageCode());
  for (const QString& error : errors) {
    ShowError(error);  // before the splash, which would cover the box
  }
  if (!options.ScreenshotFile.isEmpty()) {
    TMainForm mainForm;
    mainForm.show();
    if (!options.OpenFile.isEmpty()) {
      mainForm.OpenFileWhenShown(options.OpenFile);
    }
    SaveScreenshotLater(mainForm, options.ScreenshotFile);
    return app.exec();
  }
  TSingleInstance instance;
  instance.Listen();  // without it, later starts run on their own, as they always could
  TSplashForm splash;
  TMainForm mainForm(&splash);
  SafeConnect(&instance, &TSingleInstance::FileReceived, &mainForm,
              &TMainForm::TakeFileFromOtherStart);
  mainForm.show();
  if (!options.OpenFile.isEmpty()) {
    mainForm.OpenFileWhenShown(options.OpenFile);
  }
  return app.exec();
}
