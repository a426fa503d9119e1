#pragma once

#include <QString>
#include <QStringList>
#include <optional>

// The desktop program's command line. --help and --version answer without a display, so
// they are read before the application object exists (which would need one).
struct TProgramOptions {
  enum class EError { None, UnknownArgument, NoScreenshotFile };

  bool Help = false;
  bool Version = false;
  QString ScreenshotFile;       // save a picture of the main window there, then quit
  QString OpenFile;             // a device file or card list to open
  EError Error = EError::None;  // the first thing wrong with the command line
  QString BadArgument;          // the argument it is about
};

// args without the program name. Qt's own options (-platform, -style, ...) count as wrong
// here: pass the arguments the application object kept, or look only at Help and Version.
TProgramOptions ParseProgramOptions(const QStringList& args);

// The texts below are in the language loaded (see CommandLineLanguage.h); a text the
// language files lack is given in English, so that the help never comes out blank.
QString ProgramUsage();
QString ProgramOptionError(const TProgramOptions& options);  // empty when there is none
QString ProgramVersionText(const QString& program);
// "vkd27-config: cannot write FILE", for the screenshot.
QString ProgramCannotWriteText(const QString& file);

// Answers --help or --version, else a wrong command line, on the standard streams; the exit
// status then, none when the program is to start.
std::optional<int> AnswerProgramOptions(const TProgramOptions& options);
