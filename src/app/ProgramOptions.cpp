#include "app/ProgramOptions.h"

#include <cstdio>

TProgramOptions ParseProgramOptions(const QStringList& args) {
  TProgramOptions options;
  for (qsizetype i = 0; i < args.size(); ++i) {
    const QString& arg = args.at(i);
    if (arg == QLatin1String("--help") || arg == QLatin1String("-h")) {
      options.Help = true;
    } else if (arg == QLatin1String("--version")) {
      options.Version = true;
    } else if (arg == QLatin1String("--screenshot")) {
      if (i + 1 < args.size() && !args.at(i + 1).isEmpty()) {
        options.ScreenshotFile = args.at(++i);
      } else if (options.Error.isEmpty()) {
        options.Error = QStringLiteral("--screenshot needs a file name");
      }
    } else if (arg.startsWith(QLatin1String("--screenshot="))) {
      options.ScreenshotFile = arg.mid(13);
    } else if (options.Error.isEmpty()) {
      options.Error = QStringLiteral("unknown argument '%1'").arg(arg);
    }
  }
  return options;
}

QString ProgramUsage() {
  return QStringLiteral(
      "Usage: vkd27-config [--screenshot FILE]\n"
      "\n"
      "Configures a VKD27S door station (the outdoor panel of a two-wire apartment\n"
      "intercom) through a serial port and an RS485 adapter: identity, parameters, room\n"
      "table, access cards, indoor station checks, bus traces and configuration files.\n"
      "\n"
      "Options:\n"
      "  --screenshot FILE  save a picture of the main window to FILE (PNG) shortly after\n"
      "                     start, then quit; the picture's Title is the window title\n"
      "  -h, --help         show this help and quit\n"
      "  --version          show the version and quit\n"
      "\n"
      "The serial port and the language are chosen in the Setting menu and kept in\n"
      "~/.config/vkd27-config/Config.xml (beside the program in a build tree). The\n"
      "language of the user's locale is taken on first start when it is one of the\n"
      "program's ten languages.\n"
      "\n"
      "Qt's own options such as -platform are understood as well.\n");
}

QString ProgramVersionText(const QString& program) {
  return QStringLiteral("%1 %2\n").arg(program, QStringLiteral(VKD_VERSION));
}

std::optional<int> AnswerProgramOptions(const TProgramOptions& options) {
  if (options.Help) {
    std::fputs(qPrintable(ProgramUsage()), stdout);
    return 0;
  }
  if (options.Version) {
    std::fputs(qPrintable(ProgramVersionText(QStringLiteral("vkd27-config"))), stdout);
    return 0;
  }
  if (!options.Error.isEmpty()) {
    std::fprintf(stderr, "vkd27-config: %s (see vkd27-config --help)\n", qPrintable(options.Error));
    return 2;
  }
  return std::nullopt;
}
