#pragma once

#include <QJsonObject>
#include <QString>
#include <QTextStream>

#include "common/Errors.h"
#include "device/Device_VKD27S.h"

class TCtlLink;
class TCommThreadLink;

// What the station commands share: reaching the station, reporting a stop, printing JSON,
// reading the device file they were given.

// Opens the port and waits for a station of the supported model; the exit status.
int Connect(TCtlLink& link, const QString& port, const TCommThreadLink& station, QTextStream& err);
// Waits up to ms for the station that answered to be taken as linked (supported model).
bool WaitLinked(const TCommThreadLink& station, int ms);

// The exit status and message of an operation that stopped.
int Report(const EVkdError& error, QTextStream& err);

void PrintJson(QTextStream& out, const QJsonObject& object);

// Loads file into device; false with a message on err.
bool LoadDeviceFile(const QString& file, TDevice_VKD27S& device, QTextStream& err);
