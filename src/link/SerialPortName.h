#pragma once

#include <QString>

// The one mapping from the port names users give to what the link opens: a number n stands
// for COMn, which is /dev/ttyS(n-1); tcp://HOST:PORT is a serial server passing bytes as they
// are, rfc2217://HOST:PORT one that takes the line settings over Telnet; anything else is
// taken as a device path as it is.
QString SerialDevicePath(const QString& port);
QString ComPortDevice(int comNumber);

enum class EPortKind { Device, RawTcp, Rfc2217 };

struct TPortAddress {
  EPortKind Kind = EPortKind::Device;
  QString Device;  // a local device's path
  QString Host;    // a serial server's name or address, an IPv6 address without brackets
  quint16 Port = 0;
  bool Valid = true;  // false for a server name whose host or port cannot be read
};

TPortAddress ParsePortName(const QString& port);
// The name starts with a serial server's scheme (valid or not).
bool IsNetworkPortName(const QString& port);
