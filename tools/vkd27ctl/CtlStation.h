#pragma once

#include <QString>
#include <QTextStream>

#include "CtlOptions.h"

class EVkdError;
class TCommThreadLink;
class TCtlLink;

// Opens the port and waits for a station of the supported model; the exit status, kCtlOk
// when it is linked. model, when given, receives the model the station reported.
int Connect(TCtlLink& link, const TCtlOptions& options, const TCommThreadLink& station,
            QTextStream& err, QString* model = nullptr);

// The exit status and message of an operation that stopped.
int Report(const EVkdError& error, QTextStream& err);
