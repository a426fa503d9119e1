#include "app/SerialDeviceList.h"

#include <QDir>
#include <QFileInfo>
#include <QSerialPortInfo>

#include "app/Settings.h"
#include "link/SerialPortName.h"

namespace {

// A by-id link survives re-plugging and a changed plug order; ttyUSB numbers do not.
QString StablePath(const QString& device) {
  const QDir byId(QStringLiteral("/dev/serial/by-id"));
  const QFileInfoList links = byId.entryInfoList(QDir::System | QDir::Files | QDir::NoDotAndDotDot);
  const QString target = QFileInfo(device).canonicalFilePath();
  for (const QFileInfo& link : links) {
    if (link.canonicalFilePath() == target) {
      return link.absoluteFilePath();
    }
  }
  return device;
}

QString Describe(const QSerialPortInfo& port) {
  QStringList parts;
  if (!port.description().isEmpty()) {
    parts << port.description();
  }
  if (!port.manufacturer().isEmpty() && !port.description().contains(port.manufacturer())) {
    parts << port.manufacturer();
  }
  if (port.hasVendorIdentifier() && port.hasProductIdentifier()) {
    parts << QStringLiteral("USB %1:%2")
                 .arg(port.vendorIdentifier(), 4, 16, QLatin1Char('0'))
                 .arg(port.productIdentifier(), 4, 16, QLatin1Char('0'));
  }
  if (!port.serialNumber().isEmpty()) {
    parts << port.serialNumber();
  }
  return parts.join(QStringLiteral(", "));
}

bool IsNumberedPort(const QString& device) {
  for (int n = 1; n <= kComSettingPortCount; ++n) {
    if (ComPortDevice(n) == device) {
      return true;
    }
  }
  return false;
}

}  // namespace

QList<TSerialDeviceEntry> PresentSerialDevices() {
  QList<TSerialDeviceEntry> devices;
  const QList<QSerialPortInfo> ports = QSerialPortInfo::availablePorts();
  for (const QSerialPortInfo& port : ports) {
    if (IsNumberedPort(port.systemLocation())) {
      continue;
    }
    devices.append({StablePath(port.systemLocation()), Describe(port)});
  }
  return devices;
}
