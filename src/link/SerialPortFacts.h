#pragma once

#include <QList>
#include <QString>

// What this machine knows about one serial device, for choosing the right adapter and for
// explaining why it cannot be used.
struct TSerialPortFacts {
  QString Device;      // the path as given or as found, e.g. /dev/ttyUSB0
  QString StableName;  // its /dev/serial/by-id/ link; empty when it has none
  QString VendorId;    // USB ids as four hex digits; empty for other devices
  QString ProductId;
  QString Maker;
  QString Product;
  QString SerialNumber;
  bool Exists = false;
  bool Openable = false;       // this user may open it for reading and writing
  bool Held = false;           // another program holds it (exclusive mode, a lock or a lock file)
  QString Fix;                 // for a device this user may not open: the command that mends it
  bool FixNeedsLogin = false;  // the mend (or an earlier one) takes effect at the next login
};

// Facts about one device path; the path is not changed (a link stays a link).
TSerialPortFacts SerialPortFactsOf(const QString& device);
// Every serial device present: USB adapters, built-in ports that have hardware behind them.
QList<TSerialPortFacts> PresentSerialPorts();
// "Maker Product, USB 0403:6001, serial X": the parts that are known.
QString UsbIdentityText(const TSerialPortFacts& facts);
