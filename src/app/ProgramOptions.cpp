/*
 * Reads the desktop program's command line into TProgramOptions and builds every text it prints:
 * help, version, option errors and the screenshot write failure. Each text goes through Text,
 * which takes the loaded language's string for a key and falls back to the English given beside
 * it. The help is laid out by Wrapped and OptionLines in kWidth columns, with descriptions
 * starting at kDescriptionColumn. AnswerProgramOptions ends the path by checking help, then
 * version, then the first recorded error; it prints the matching text and turns it into an exit
 * status.
 */
#include "app/ProgramOptions.h"

#include <cstdio>

#include "lang/LanguageStr.h"

namespace {

const QString kProgram = QStringLiteral("vkd27-config");
constexpr int kWidth = 79;
// Counted from zero, so a padded term takes columns 0 to 20 and the description starts right
// after.
constexpr int kDescriptionColumn = 21;  // where an option's description starts

// The key's text in the language loaded, or English when the language files lack it.
QString Text(const char* key, const char* english) {
  const QString& text = LangText(key);
  return text.isEmpty() ? QString::fromUtf8(english) : text;
}

// The words of text in lines of at most kWidth columns: the first after lead, the others
// after indent blanks.
QString Wrapped(const QString& text, const QString& lead = {}, int indent = 0) {
  QString out;
  QString line = lead;
  bool hasWord = false;
  for (const QString& word : text.split(u' ', Qt::SkipEmptyParts)) {
    // A break happens only once the line holds a word past the lead, so a word longer than kWidth
    // still gets a line of its own instead of leaving an empty one. The sum counts the separating
    // blank: a 75-column line plus a blank plus a 4-letter word makes 80, which is over 79, so the
    // word moves down.
    if (hasWord && line.size() + 1 + word.size() > kWidth) {
      out += line + u'\n';
      // Continuation lines start with indent blanks. hasWord is cleared so that the first word
      // placed there is never broken off again.
      line = QString(indent, u' ');
      hasWord = false;
    }
    line += (hasWord ? QStringLiteral(" ") : QString()) + word;
    hasWord = true;
  }
  // The result always ends in a newline. Text with no words gives the lead alone on one line.
  return out + line + u'\n';
}

// An option and its description in the columns help readers (and help2man) expect.
QString OptionLines(const QString& term, const QString& description) {
  const QString lead = QStringLiteral("  ") + term;
  // The term shares the line when "  " plus the term, plus at least two blanks, fits in 21
  // columns. For example, "  --version" is 11 characters and is padded to 21. "  --screenshot
  // FILE" is 19, and 19 plus 2 is 21, so it still fits. A longer term goes on its own line, with
  // the description on the next line indented to the column.
  if (lead.size() + 2 <= kDescriptionColumn) {
    return Wrapped(description, lead.leftJustified(kDescriptionColumn), kDescriptionColumn);
  }
  return lead + u'\n' + Wrapped(description, QString(kDescriptionColumn, u' '), kDescriptionColumn);
}

QString FileWord() {
  return Text("APP_CmdFileArg", "FILE");
}

}  // namespace

TProgramOptions ParseProgramOptions(const QStringList& args) {
  TProgramOptions options;
  // Keeps only the first error; later wrong arguments leave Error and BadArgument as they were.
  const auto wrong = [&](TProgramOptions::EError error, const QString& arg) {
    if (options.Error == TProgramOptions::EError::None) {
      options.Error = error;
      options.BadArgument = arg;
    }
  };
  for (qsizetype i = 0; i < args.size(); ++i) {
    const QString& arg = args.at(i);
    if (arg == QLatin1String("--help") || arg == QLatin1String("-h")) {
      options.Help = true;
    } else if (arg == QLatin1String("--version")) {
      options.Version = true;
    } else if (arg == QLatin1String("--screenshot")) {
      // An empty following argument counts as missing. The name is consumed with ++i, so it is not
      // read again as the file to open.
      if (i + 1 < args.size() && !args.at(i + 1).isEmpty()) {
        options.ScreenshotFile = args.at(++i);
      } else {
        wrong(TProgramOptions::EError::NoScreenshotFile, arg);
      }
    } else if (arg.startsWith(QLatin1String("--screenshot="))) {
      // 13 is the length of "--screenshot=", so "--screenshot=a.png" gives "a.png". An empty value
      // after the sign is taken as it is, with no error.
      options.ScreenshotFile = arg.mid(13);
    } else if (!arg.isEmpty() && !arg.startsWith(u'-') && options.OpenFile.isEmpty()) {
      options.OpenFile = arg;
    } else {
      wrong(TProgramOptions::EError::UnknownArgument, arg);
    }
  }
  return options;
}

QString ProgramUsage() {
  const QString file = FileWord();
  // The menu's label with its accelerator ampersand removed, so the help names the menu as it
  // reads on screen.
  const QString menu = QString(Text("Label_MM_Setting", "&Setting")).remove(u'&');
  return Text("APP_CmdUsage", "Usage:") +
         QStringLiteral(" %1 [--screenshot %2] [%2]\n\n").arg(kProgram, file) +
         Wrapped(Text("APP_CmdAbout",
                      "Configures a VKD27S door station (the outdoor panel of a two-wire "
                      "apartment intercom) through a serial port and an RS485 adapter: identity, "
                      "parameters, room table, access cards, indoor station checks, bus traces "
                      "and configuration files.")) +
         u'\n' + Text("APP_CmdOptions", "Options:") + u'\n' +
         OptionLines(QStringLiteral("--screenshot ") + file,
                     Text("APP_CmdScreenshotHelp",
                          "save a picture of the main window to %1 (PNG) shortly after start, "
                          "then quit; the picture's Title is the window title")
                         .arg(file)) +
         OptionLines(file, Text("APP_CmdOpenFileHelp",
                                "open this device file (.ddx) or card list (.acd); when the "
                                "program already runs, it opens the file there")) +
         OptionLines(QStringLiteral("-h, --help"),
                     Text("APP_CmdHelpHelp", "show this help and quit")) +
         OptionLines(QStringLiteral("--version"),
                     Text("APP_CmdVersionHelp", "show the version and quit")) +
         u'\n' +
         Wrapped(Text("APP_CmdSettingsHelp",
                      "The serial port and the language are chosen in the %1 menu and kept in "
                      "%2 (beside the program in a build tree). The language of the user's "
                      "locale is taken on first start when it is one of the program's ten "
                      "languages.")
                     .arg(menu, QStringLiteral("~/.config/vkd27-config/Config.xml"))) +
         u'\n' +
         Wrapped(Text("APP_CmdCardBackupsHelp",
                      "Before the station's cards are erased (Restore From File, Download To "
                      "Device, Clear Card), they are saved to an automatic backup in %1, which "
                      "vkd27ctl shares; the newest 20 are kept.")
                     .arg(QStringLiteral("~/.local/share/vkd27-config/CardBackups"))) +
         u'\n' +
         Wrapped(Text("APP_CmdQtOptions", "Qt's own options such as %1 are understood as well.")
                     .arg(QStringLiteral("-platform")));
}

QString ProgramOptionError(const TProgramOptions& options) {
  switch (options.Error) {
    case TProgramOptions::EError::None:
      return {};
    case TProgramOptions::EError::UnknownArgument:
      return Text("APP_CmdUnknownArgument", "unknown argument '%1'").arg(options.BadArgument);
    case TProgramOptions::EError::NoScreenshotFile:
      return Text("APP_CmdNeedsFileName", "%1 needs a file name").arg(options.BadArgument);
  }
  // Reached only for a value outside the enumerators, which gives no text.
  return {};
}

QString ProgramVersionText(const QString& program) {
  return QStringLiteral("%1 %2\n").arg(program, QStringLiteral(VKD_VERSION));
}

QString ProgramCannotWriteText(const QString& file) {
  return kProgram + QStringLiteral(": ") + Text("APP_CmdCannotWrite", "cannot write %1").arg(file);
}

std::optional<int> AnswerProgramOptions(const TProgramOptions& options) {
  if (options.Help) {
    // Help is checked first, so it prints and gives status 0 even when the rest of the command
    // line was wrong.
    std::fputs(ProgramUsage().toLocal8Bit().constData(), stdout);
    return 0;
  }
  if (options.Version) {
    std::fputs(qPrintable(ProgramVersionText(kProgram)), stdout);
    return 0;
  }
  if (options.Error != TProgramOptions::EError::None) {
    const QString seeHelp =
        Text("APP_CmdSeeHelp", "see %1").arg(kProgram + QStringLiteral(" --help"));
    std::fprintf(stderr, "%s: %s (%s)\n", qPrintable(kProgram),
                 qPrintable(ProgramOptionError(options)), qPrintable(seeHelp));
    // A wrong command line ends with status 2. Help and version, which are checked earlier, end
    // with 0.
    return 2;
  }
  return std::nullopt;
}
