#include "app/SerialDeviceList.h"

#include "app/Settings.h"
#include "link/SerialPortFacts.h"
#include "link/SerialPortName.h"

namespace {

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
  const QList<TSerialPortFacts> ports = PresentSerialPorts();
  for (const TSerialPortFacts& port : ports) {
    if (IsNumberedPort(port.Device)) {
      continue;
    }
    // A by-id name survives re-plugging and a changed plug order; ttyUSB numbers do not.
    devices.append(
        {port.StableName.isEmpty() ? port.Device : port.StableName, UsbIdentityText(port)});
  }
  return devices;
}
