#pragma once

#include <QList>
#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>
#include <optional>

// Exit statuses of vkd27ctl.
enum ECtlExit {
  kCtlOk = 0,         // acknowledged (and answered)
  kCtlFailure = 1,    // any other error
  kCtlUsage = 2,      // the command line is wrong
  kCtlNoStation = 3,  // time-out, or no station on the link
  kCtlDiffers = 4,    // the station holds other values than the file or than were written
};

// One command of vkd27ctl: how it is written and what it does. Adding a command means one
// entry in the table and one handler in main.cpp.
struct TCtlCommand {
  QString Name;
  QString Synopsis;  // after the program name and the global options
  QString Help;
  int MinArgs = 0;
  int MaxArgs = 0;           // -1: no limit
  QStringList Flags;         // options of this command without a value
  QStringList ValueOptions;  // options of this command that take a value
  QStringList Actions;       // the words its first argument may be (cards list, rooms export)
};

const QList<TCtlCommand>& CtlCommands();

struct TCtlOptions {
  QString Port = QStringLiteral("1");
  bool Json = false;
  QString LogFile;
  bool Help = false;
  bool Version = false;
  bool BashCompletion = false;
  QString Command;
  QStringList Args;
  QSet<QString> Flags;
  QMap<QString, QString> Values;
};

// The parsed command line (without the program name), or none with *error set.
std::optional<TCtlOptions> ParseCtlArguments(const QStringList& args, QString* error);

QString CtlUsage();
