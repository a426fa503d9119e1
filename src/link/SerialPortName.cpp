#include "link/SerialPortName.h"

QString ComPortDevice(int comNumber) {
  return QStringLiteral("/dev/ttyS%1").arg(comNumber - 1);
}

QString SerialDevicePath(const QString& port) {
  const QString trimmed = port.trimmed();
  bool isNumber = false;
  const int n = trimmed.toInt(&isNumber);
  if (isNumber && n >= 1) {
    return ComPortDevice(n);
  }
  return trimmed;
}
