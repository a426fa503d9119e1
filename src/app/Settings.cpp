/*
 * Keeps the serial port settings in one function-local static struct, which the accessors read and
 * write. ResetComSettings replaces the struct with a default-constructed one, holding port 1,
 * kDefaultComBaudRate and an empty path.
 */
#include "app/Settings.h"

namespace {

struct TComSettings {
  int PortNum = kDefaultComPortNum;
  int BaudRate = kDefaultComBaudRate;
  QString DevicePath;
};

TComSettings& Com() {
  static TComSettings settings;
  return settings;
}

}  // namespace

int ComPortNum() {
  return Com().PortNum;
}
void SetComPortNum(int port) {
  Com().PortNum = port;
}
int ComBaudRate() {
  return Com().BaudRate;
}
void SetComBaudRate(int baud) {
  Com().BaudRate = baud;
}
QString ComDevicePath() {
  return Com().DevicePath;
}
void SetComDevicePath(const QString& path) {
  Com().DevicePath = path;
}
void ResetComSettings() {
  Com() = TComSettings{};
}
