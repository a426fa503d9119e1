#pragma once

#include <QTextStream>

#include "CtlOptions.h"

class TCtlLink;
class TCommThreadLink;

// Commands that read or write the door station through the device operations the desktop
// program uses. Each returns the exit status: 0 done, 1 error, 3 time-out or no station.

// Opens the port and waits for a station of the supported model; the exit status.
int Connect(TCtlLink& link, const TCtlOptions& options, const TCommThreadLink& station,
            QTextStream& err);

// info: identity, voltages and access facts.
int RunInfoCommand(TCtlLink& link, const TCtlOptions& options, QTextStream& out, QTextStream& err);
// upload -o FILE: the whole Upload, saved as a device file.
int RunUploadCommand(TCtlLink& link, const TCtlOptions& options, QTextStream& out,
                     QTextStream& err);
// download FILE: parameters, tags and room table of a device file.
int RunDownloadCommand(TCtlLink& link, const TCtlOptions& options, QTextStream& out,
                       QTextStream& err);

// Checks upload's arguments before anything is opened; false with a message on err.
bool CheckUploadArguments(const TCtlOptions& options, QTextStream& err);
