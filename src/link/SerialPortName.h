#pragma once

#include <QString>

// The one mapping from the port names users give to serial devices: a number n stands for
// COMn, which is /dev/ttyS(n-1); anything else is taken as a device path as it is.
QString SerialDevicePath(const QString& port);
QString ComPortDevice(int comNumber);
