#include <QStringList>

#include "app/Program.h"
#include "app/ProgramOptions.h"
#include "gui/VkdApplication.h"

int main(int argc, char** argv) {
  // --help and --version answer before the application object, which needs a display.
  QStringList args;
  for (int i = 1; i < argc; ++i) {
    args << QString::fromLocal8Bit(argv[i]);
  }
  const TProgramOptions early = ParseProgramOptions(args);
  if (early.Help || early.Version) {
    return *AnswerProgramOptions(early);
  }
  TVkdApplication app(argc, argv);
  return RunProgram(app);
}
