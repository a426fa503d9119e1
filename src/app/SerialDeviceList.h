#pragma once

#include <QList>
#include <QString>

// A serial device present on this computer, for the Com Setting list.
struct TSerialDeviceEntry {
  QString Path;         // a stable /dev/serial/by-id/ path when there is one
  QString Description;  // what the system says it is, with the USB identity
};

// The serial devices present, without the ones the COM numbers already name.
QList<TSerialDeviceEntry> PresentSerialDevices();
