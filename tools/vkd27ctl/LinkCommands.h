#pragma once

#include <QTextStream>

#include "CtlOptions.h"

class TCtlLink;

// probe: waits for the station and prints its model and parameter version.
int RunProbeCommand(TCtlLink& link, const TCtlOptions& options, QTextStream& out, QTextStream& err);
// raw CODE [PAYLOAD] [--reply]: one request through the communication thread.
int RunRawCommand(TCtlLink& link, const TCtlOptions& options, QTextStream& out, QTextStream& err);

// Checks the arguments of raw before anything is opened; false with a message on err.
bool CheckRawArguments(const TCtlOptions& options, QTextStream& err);
