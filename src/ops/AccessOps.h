#pragma once

#include <memory>

#include "device/Device_VKD27S.h"
#include "ops/DeviceLink.h"
#include "protocol/CardCommands.h"

// The access control facts of the station.

// Error stop "APP_DeviceOnlineError" unless a station of the supported model is linked.
void CheckDeviceLinked(const IDeviceLink& link);
// The access summary (0xC0); failures are the error stop "APP_CommunicationFailure".
std::unique_ptr<TDeviceCmd_C0_R> ReadAccessInfo(IDeviceLink& link);
// Error stop "APP_NotSupportAccess" unless the station has access control.
void CheckAccessSupport(IDeviceLink& link);
// Takes the summary into the device object: access support, card count, master cards.
void UploadAccessInfo(IDeviceLink& link, TDevice_VKD27S& device);
