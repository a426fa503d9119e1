#pragma once

#include <QString>
#include <QStringList>
#include <optional>

// The desktop program's command line. --help and --version answer without a display, so
// they are read before the application object exists (which would need one).
struct TProgramOptions {
  bool Help = false;
  bool Version = false;
  QString ScreenshotFile;  // save a picture of the main window there, then quit
  QString Error;           // the first thing wrong with the command line; empty when none
};

// args without the program name. Qt's own options (-platform, -style, ...) count as wrong
// here: pass the arguments the application object kept, or look only at Help and Version.
TProgramOptions ParseProgramOptions(const QStringList& args);

QString ProgramUsage();
QString ProgramVersionText(const QString& program);

// Answers --help or --version, else a wrong command line, on the standard streams; the exit
// status then, none when the program is to start.
std::optional<int> AnswerProgramOptions(const TProgramOptions& options);
