#include "protocol/DeviceCommands.h"

namespace {

template <class T>
void Add(TDeviceCmdManager& manager, const char* transType, quint8 code) {
  manager.AddCmdClass(QString::fromLatin1(transType), code, T::StaticClass());
}

}  // namespace

void RegisterDeviceCommands(TDeviceCmdManager& m) {
  Add<TDeviceCmd_37_S>(m, "S", 0x37);
  Add<TDeviceCmd_37_R>(m, "R", 0x37);
}
