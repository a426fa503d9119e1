#include "protocol/DeviceCmd.h"

void RegisterDeviceCommands(TDeviceCmdManager& manager) { (void)manager; }
