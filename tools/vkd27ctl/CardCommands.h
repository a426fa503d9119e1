#pragma once

#include <QTextStream>

#include "CtlOptions.h"

class TCtlLink;

// cards SUBCOMMAND ...: the station's access cards, on the device operations the desktop
// program's access page uses. Returns the exit status of the other commands.
int RunCardsCommand(TCtlLink& link, const TCtlOptions& options, QTextStream& out, QTextStream& err);

// Checks the subcommand and its arguments before the port is touched; false with a message.
bool CheckCardsArguments(const TCtlOptions& options, QTextStream& err);
