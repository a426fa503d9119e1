#include <QCoreApplication>
#include <QStringList>
#include <csignal>

#include "app/CommandLineLanguage.h"
#include "app/Program.h"
#include "app/ProgramOptions.h"
#include "gui/AppPath.h"
#include "gui/VkdApplication.h"

int main(int argc, char** argv) {
  // Over a file-size limit a save then fails with its message, instead of the signal ending
  // the program with the user's work.
  std::signal(SIGXFSZ, SIG_IGN);
  // --help and --version answer before the application object, which needs a display; a
  // core one, which does not, finds the program's files and settings for their language.
  QStringList args;
  for (int i = 1; i < argc; ++i) {
    args << QString::fromLocal8Bit(argv[i]);
  }
  const TProgramOptions early = ParseProgramOptions(args);
  if (early.Help || early.Version) {
    const QCoreApplication core(argc, argv);
    NameProgram();
    InitAppPathFromProgram();
    return *AnswerCommandLine(early);
  }
  TVkdApplication app(argc, argv);
  return RunProgram(app);
}
