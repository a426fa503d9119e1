/*
 * Defines the command table and the two-pass command line parser built on it, plus the help text
 * drawn from the same table. The first pass reads the global options anywhere on the line and
 * takes the first bare word as the command; everything else waits in a list. The second pass
 * checks that list against the command's own flags, value options and argument counts. The
 * completion script and the usage text both iterate the same table, so an entry there is all a
 * command needs to be parsed and listed.
 */
#include "CtlOptions.h"

namespace {

// Linear search in table order; the first entry with that exact name wins, and null means the name
// is unknown. The pointer stays valid because the table is a static that lives as long as the
// program.
const TCtlCommand* FindCommand(const QString& name) {
  for (const TCtlCommand& c : CtlCommands()) {
    if (c.Name == name) {
      return &c;
    }
  }
  return nullptr;
}

// "--name=value" split in two; otherwise the argument and no value.
std::pair<QString, std::optional<QString>> SplitOption(const QString& arg) {
  // Only long options are split: "--port=/dev/ttyUSB0" gives ("--port", "/dev/ttyUSB0") and
  // "--log=" gives an empty value, while "-o=x" or a bare "x=1" stays whole with no value.
  const qsizetype eq = arg.indexOf(QLatin1Char('='));
  if (arg.startsWith(QLatin1String("--")) && eq > 0) {
    return {arg.left(eq), arg.mid(eq + 1)};
  }
  return {arg, std::nullopt};
}

}  // namespace

const QList<TCtlCommand>& CtlCommands() {
  // Built once, on the first call, as a function-local static; its order is the order of the usage
  // text and of the completion cases. Each entry gives Name, Synopsis, Help, MinArgs, MaxArgs,
  // Flags, ValueOptions and then Actions, which the entries without action words leave empty. The
  // argument counts include the action word, so rooms needs exactly two (action and file), and
  // cards at least one with no upper limit (-1).
  static const QList<TCtlCommand> commands{
      {QStringLiteral("probe"),
       QStringLiteral("probe"),
       QStringLiteral("Wait for the station and print its model and parameter version."),
       0,
       0,
       {},
       {}},
      {QStringLiteral("raw"),
       QStringLiteral("raw CODE [PAYLOAD] [--reply]"),
       QStringLiteral("Send one request: CODE is the command code (two hex digits), PAYLOAD\n"
                      "the whole payload in hex, version byte included. With --reply, wait\n"
                      "for the data reply and print its payload in hex."),
       1,
       2,
       {QStringLiteral("--reply")},
       {}},
      {QStringLiteral("show"),
       QStringLiteral("show FILE"),
       QStringLiteral("Print a device file (.ddx) or card list (.acd)."),
       1,
       1,
       {},
       {}},
      {QStringLiteral("set"),
       QStringLiteral("set FILE.ddx NAME=VALUE... [-o OUT]"),
       QStringLiteral("Set device attributes in a device file and save it to OUT, or in\n"
                      "place; nothing is written unless every assignment is valid."),
       2,
       -1,
       {},
       {QStringLiteral("-o")}},
      {QStringLiteral("report"),
       QStringLiteral("report FILE.ddx -o FILE.pdf [--language CODE]"),
       QStringLiteral("Write the configuration report of a device file as an A4 PDF document:\n"
                      "identity, parameters and the room table, in the language CODE (ENU,\n"
                      "DEU, FRA, ...; default ENU) from the language files beside the program.\n"
                      "Needs no station and no display."),
       1,
       1,
       {},
       {QStringLiteral("-o"), QStringLiteral("--language")}},
      {QStringLiteral("info"),
       QStringLiteral("info"),
       QStringLiteral("Print the station's identity, voltages and access control facts."),
       0,
       0,
       {},
       {}},
      {QStringLiteral("upload"),
       QStringLiteral("upload -o FILE.ddx"),
       QStringLiteral("Read everything from the station and save it as a device file. With\n"
                      "--json, also print every value read, the advanced parameters, counters\n"
                      "and tone and language names included (the file does not carry them)."),
       0,
       0,
       {},
       {QStringLiteral("-o")}},
      {QStringLiteral("download"),
       QStringLiteral("download FILE.ddx [--no-params] [--no-tags] [--no-room-table]\n"
                      "           [--advanced] [--right-align] [--replace-unencodable] [--verify]"),
       QStringLiteral("Write a device file to the station: the basic parameters, the two\n"
                      "tags and the room table (named rows only, numbered from 1), in this\n"
                      "order. --advanced also writes the advanced parameters the file\n"
                      "carries over the station's own, and sets the station's clock to this\n"
                      "computer's. --right-align puts the owner names of a version \"1\"\n"
                      "room table in reverse character order. Every write is built and\n"
                      "checked before the first is sent. Texts with characters the station's\n"
                      "code page lacks are listed and nothing is written, unless\n"
                      "--replace-unencodable sends them with \"?\" in their place. --verify\n"
                      "reads back everything written and lists what the station did not keep\n"
                      "(exit status 4)."),
       1,
       1,
       {QStringLiteral("--no-params"), QStringLiteral("--no-tags"),
        QStringLiteral("--no-room-table"), QStringLiteral("--advanced"),
        QStringLiteral("--right-align"), QStringLiteral("--replace-unencodable"),
        QStringLiteral("--verify")},
       {}},
      {QStringLiteral("diff"),
       QStringLiteral("diff FILE.ddx"),
       QStringLiteral("Read the station and list every value where it differs from the device\n"
                      "file: name, file value, station value; the room table by row. Exit\n"
                      "status 0 when they agree, 4 when they differ."),
       1,
       1,
       {},
       {}},
      {QStringLiteral("provision"),
       QStringLiteral("provision FILE.ddx [--cards FILE.acd] [--advanced] [--count N]"),
       QStringLiteral("Write one device file to many stations in turn: wait for a station,\n"
                      "write the file (as download, --advanced included) and the cards of\n"
                      "--cards (as cards restore, with the automatic backup), verify, print\n"
                      "\"station N: model, identity, done\" or what failed, then wait until it\n"
                      "is disconnected and the next one answers; until N stations are done or\n"
                      "Ctrl-C. Exit status 0 when every station was written, 1 otherwise."),
       1,
       1,
       {QStringLiteral("--advanced")},
       {QStringLiteral("--count"), QStringLiteral("--cards")}},
      {QStringLiteral("check"),
       QStringLiteral("check [--from N] [--to M] [--diagnose]"),
       QStringLiteral("Ask the indoor stations with user codes N to M (default 1 to 8) through\n"
                      "the station whether they answer; with --diagnose also read their\n"
                      "work and standby voltages. User code 32 is bus address 0."),
       0,
       0,
       {QStringLiteral("--diagnose")},
       {QStringLiteral("--from"), QStringLiteral("--to")}},
      {QStringLiteral("trace"),
       QStringLiteral("trace [--seconds N]"),
       QStringLiteral("Print the bus traffic the station sees, one line per transfer (time,\n"
                      "status, source, destination, code, data; JSON lines with --json),\n"
                      "for N seconds or until Ctrl-C. The trace is stopped on the station at\n"
                      "the end; exit status 1 when the station does not acknowledge that."),
       0,
       0,
       {},
       {QStringLiteral("--seconds")}},
      {QStringLiteral("ports"),
       QStringLiteral("ports [DEVICE...]"),
       QStringLiteral("List the serial devices of this computer, or the ones given: stable\n"
                      "by-id name, USB identity, whether this user may open it (with the\n"
                      "command that mends it when not) and whether another program holds it.\n"
                      "A serial server given as tcp://HOST:PORT or rfc2217://HOST:PORT is\n"
                      "checked as a name only, never connected to."),
       0,
       -1,
       {},
       {}},
      {QStringLiteral("find"),
       QStringLiteral("find [DEVICE...]"),
       QStringLiteral("Look for the station on the serial devices given, or on every one no\n"
                      "other program holds, all at once at the station's rate, and print\n"
                      "each where a station answers, with its model. Exit status 1 when no\n"
                      "station answers."),
       0,
       -1,
       {},
       {}},
      {QStringLiteral("rooms"),
       QStringLiteral("rooms export FILE.ddx -o FILE.csv\n"
                      "           | import FILE.csv -o FILE.ddx [--into BASE.ddx]"),
       QStringLiteral("Write a device file's room table as a spreadsheet file (UTF-8, a\n"
                      "head line of column captions), or read one (comma or semicolon\n"
                      "separated; captions in any of the program's languages) into a new\n"
                      "device file or into a copy of BASE.ddx. Nothing is written when any\n"
                      "row is refused; each refused row is listed with its line number."),
       2,
       2,
       {},
       {QStringLiteral("-o"), QStringLiteral("--into")},
       {QStringLiteral("export"), QStringLiteral("import")}},
      {QStringLiteral("cards"),
       QStringLiteral(
           "cards list | backup -o FILE.acd | restore FILE.acd [--yes] [--no-backup] [--verify]\n"
           "           | add CARDNO [--user-code NN] | delete CARDNO...\n"
           "           | clear [--yes] [--no-backup] | master [--add N] [--del N]\n"
           "           | scan [--count N]"),
       QStringLiteral("The station's access cards. list: the count, both master cards and\n"
                      "every user card. backup: save them as a card list file. restore: erase\n"
                      "the station's user cards and write those of a card list file. clear:\n"
                      "erase every user card. Before restore and clear erase anything, the\n"
                      "station's cards are saved to an automatic backup, read back and\n"
                      "compared (not with --no-backup); nothing is erased when that fails.\n"
                      "The backups are in ~/.local/share/vkd27-config/CardBackups, shared\n"
                      "with the desktop program; the newest 20 are kept. restore and clear\n"
                      "ask on a terminal, else need --yes. add, delete: single user cards\n"
                      "(user code 00 to 32, default 00). master: print the master cards, or\n"
                      "set the one for adding and/or deleting. scan: print each card held to\n"
                      "the station's reader, until N were read or Ctrl+C. restore --verify\n"
                      "reads the card store back and lists the cards the station does not\n"
                      "hold as written (exit status 4)."),
       1,
       -1,
       {QStringLiteral("--yes"), QStringLiteral("--no-backup"), QStringLiteral("--verify")},
       {QStringLiteral("-o"), QStringLiteral("--user-code"), QStringLiteral("--add"),
        QStringLiteral("--del"), QStringLiteral("--count")},
       {QStringLiteral("list"), QStringLiteral("backup"), QStringLiteral("restore"),
        QStringLiteral("add"), QStringLiteral("delete"), QStringLiteral("clear"),
        QStringLiteral("master"), QStringLiteral("scan")}},
  };
  return commands;
}

// Global options may come before or after the command word; options of the command are set aside
// in rest, since which ones are valid is only known once the command is. An early return without a
// value always leaves *error set.
std::optional<TCtlOptions> ParseCtlArguments(const QStringList& args, QString* error) {
  TCtlOptions options;
  QStringList rest;  // command-specific options, checked once the command is known
  for (qsizetype i = 0; i < args.size(); ++i) {
    const auto [name, inlineValue] = SplitOption(args.at(i));
    // When the value comes from the next argument, i is advanced past it, so the loop does not
    // read the value again as an option or command. That next argument is taken whatever it looks
    // like, a leading dash included.
    const auto takeValue = [&, name = name, inlineValue = inlineValue]() -> std::optional<QString> {
      if (inlineValue) {
        return inlineValue;
      }
      if (i + 1 < args.size()) {
        return args.at(++i);
      }
      *error = QStringLiteral("%1 needs a value").arg(name);
      return std::nullopt;
    };
    if (name == QLatin1String("--help") || name == QLatin1String("-h")) {
      options.Help = true;
    } else if (name == QLatin1String("--version")) {
      options.Version = true;
    } else if (name == QLatin1String("--bash-completion")) {
      options.BashCompletion = true;
    } else if (name == QLatin1String("--json")) {
      options.Json = true;
    } else if (name == QLatin1String("--port") || name == QLatin1String("--log")) {
      const std::optional<QString> value = takeValue();
      // An empty value is refused as well: "--port=" gives an inline value that is present but
      // empty, and it fails the same way as a missing one.
      if (!value || value->isEmpty()) {
        *error = QStringLiteral("%1 needs a value").arg(name);
        return std::nullopt;
      }
      (name == QLatin1String("--port") ? options.Port : options.LogFile) = *value;
    } else if (options.Command.isEmpty() && !name.startsWith(QLatin1Char('-'))) {
      options.Command = name;
    } else {
      rest.append(args.at(i));
    }
  }
  // These three need no command, so "--help" alone succeeds, and so does "--help nosuch", before
  // the command name is looked up.
  if (options.Help || options.Version || options.BashCompletion) {
    return options;
  }
  if (options.Command.isEmpty()) {
    *error = QStringLiteral("no command given");
    return std::nullopt;
  }
  const TCtlCommand* command = FindCommand(options.Command);
  if (command == nullptr) {
    *error = QStringLiteral("unknown command '%1'").arg(options.Command);
    return std::nullopt;
  }
  // The second pass goes over rest only, so the value of a command option is read from the next
  // element of rest, e.g. "cards add 123 --user-code 5" gives Args ["add", "123"] and Values
  // {"--user-code": "5"}.
  for (qsizetype i = 0; i < rest.size(); ++i) {
    const auto [name, inlineValue] = SplitOption(rest.at(i));
    // A flag written with "=value" is not taken as a flag; since it is not a value option either,
    // it ends as an unknown option. Repeating a flag does nothing more, since Flags is a set.
    if (command->Flags.contains(name) && !inlineValue) {
      options.Flags.insert(name);
    } else if (command->ValueOptions.contains(name)) {
      if (!inlineValue && i + 1 >= rest.size()) {
        *error = QStringLiteral("%1 needs a value").arg(name);
        return std::nullopt;
      }
      // Values is a map, so a value option given twice keeps the last value.
      options.Values.insert(name, inlineValue ? *inlineValue : rest.at(++i));
    } else if (name.startsWith(QLatin1Char('-')) && name.size() > 1) {
      *error = QStringLiteral("unknown option '%1' for %2").arg(name, command->Name);
      return std::nullopt;
    } else {
      // Action words end up here as the first argument; the parser counts them but does not check
      // them against the command's Actions list.
      options.Args.append(rest.at(i));
    }
  }
  // MaxArgs -1 skips the upper bound. For example "show" with no file has 0 arguments against a
  // minimum of 1, and "rooms export a.ddx" has 2, within the 2 to 2 that rooms allows; a failure
  // returns the command's synopsis as the error.
  if (options.Args.size() < command->MinArgs ||
      (command->MaxArgs >= 0 && options.Args.size() > command->MaxArgs)) {
    *error = QStringLiteral("usage: vkd27ctl [options] %1").arg(command->Synopsis);
    return std::nullopt;
  }
  return options;
}

// The global options are fixed text; the commands part is generated from the table, each synopsis
// followed by its help text.
QString CtlUsage() {
  QString text = QStringLiteral(
      "Usage: vkd27ctl [--port N|PATH] [--json] [--log FILE] COMMAND [ARGS]\n"
      "\n"
      "Talks to a VKD27S door station through a serial port and an RS485 adapter.\n"
      "\n"
      "Options:\n"
      "  --port N|PATH  serial port: a number n for COMn (/dev/ttyS(n-1)) or a device path,\n"
      "                 or a serial server: tcp://HOST:PORT passes the bytes as they are,\n"
      "                 rfc2217://HOST:PORT sets the line over Telnet (RFC 2217); default 1\n"
      "  --json         print results as JSON\n"
      "  --log FILE     write the communication log to FILE\n"
      "  -h, --help     show this help\n"
      "  --version      show the version\n"
      "  --bash-completion  print a bash completion script for vkd27ctl\n"
      "\n"
      "Commands:\n");
  for (const TCtlCommand& c : CtlCommands()) {
    text += QStringLiteral("  %1\n").arg(c.Synopsis);
    // Help texts hold line breaks, so each line is indented on its own; a synopsis of several
    // lines carries its own continuation indentation inside the string.
    for (const QString& line : c.Help.split(QLatin1Char('\n'))) {
      text += QStringLiteral("      %1\n").arg(line);
    }
  }
  text += QStringLiteral(
      "\n"
      "Exit status: 0 done, 1 error, 2 wrong command line, 3 time-out or no station,\n"
      "4 the station holds other values than the file or than were written.\n");
  return text;
}
