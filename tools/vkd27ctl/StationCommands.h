#pragma once

#include <QTextStream>

#include "CtlOptions.h"

class TCtlLink;

// Commands that read or write the door station through the device operations the desktop
// program uses. Each returns the exit status: 0 done, 1 error, 3 time-out or no station, 4 the
// station holds other values.

// info: identity, voltages and access facts.
int RunInfoCommand(TCtlLink& link, const TCtlOptions& options, QTextStream& out, QTextStream& err);
// upload -o FILE: the whole Upload, saved as a device file.
int RunUploadCommand(TCtlLink& link, const TCtlOptions& options, QTextStream& out,
                     QTextStream& err);
// download FILE: parameters, tags and room table of a device file.
int RunDownloadCommand(TCtlLink& link, const TCtlOptions& options, QTextStream& out,
                       QTextStream& err);

// diff FILE: reads the station and lists where it differs from the file; 4 when it does.
int RunDiffCommand(TCtlLink& link, const TCtlOptions& options, QTextStream& out, QTextStream& err);

// Checks upload's arguments before anything is opened; false with a message on err.
bool CheckUploadArguments(const TCtlOptions& options, QTextStream& err);
