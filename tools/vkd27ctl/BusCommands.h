#pragma once

#include <QTextStream>

#include "CtlOptions.h"

class TCtlLink;

// Commands about the bus behind the door station. Each returns the exit status.

// check [--from N] [--to M] [--diagnose]: which indoor stations answer, with their voltages.
int RunCheckCommand(TCtlLink& link, const TCtlOptions& options, QTextStream& out, QTextStream& err);
// trace [--seconds N]: the bus traffic, one line per transfer, until the time is up, Ctrl-C
// or a closed output; the trace is stopped on the station in every case.
int RunTraceCommand(TCtlLink& link, const TCtlOptions& options, QTextStream& out, QTextStream& err);

// Checks the arguments of check and trace before anything is opened.
bool CheckBusArguments(const TCtlOptions& options, QTextStream& err);
