#pragma once

#include <QJsonObject>
#include <QString>
#include <QTextStream>

#include "CtlOptions.h"
#include "device/Device_VKD27S.h"

class EVkdError;
class TCommThreadLink;
class TCtlLink;

// What the station commands share: reaching the station, reporting a stop, printing JSON,
// reading the device file they were given.

// Opens the port and waits for a station of the supported model; the exit status, kCtlOk
// when it is linked. model, when given, receives the model the station reported.
int Connect(TCtlLink& link, const TCtlOptions& options, const TCommThreadLink& station,
            QTextStream& err, QString* model = nullptr);
// Waits up to ms for the station that answered to be taken as linked (supported model).
bool WaitLinked(const TCommThreadLink& station, int ms);

// The exit status and message of an operation that stopped.
// A text from the station as a terminal may show it: control characters escaped as \xNN (and
// the backslash doubled), so a station cannot retitle or clear the user's terminal.
QString PrintableText(const QString& text);

int Report(const EVkdError& error, QTextStream& err);

void PrintJson(QTextStream& out, const QJsonObject& object);

// Loads file into device; false with a message on err.
bool LoadDeviceFile(const QString& file, TDevice_VKD27S& device, QTextStream& err);
