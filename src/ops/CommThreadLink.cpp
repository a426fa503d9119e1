/*
 * Forwards link calls to the RS-485 thread, and reports Linked only for a station of the supported
 * model.
 */
#include "ops/CommThreadLink.h"

namespace {
constexpr auto kSupportedModel = "VKD27S";
}

TCmdExecuteResult TCommThreadLink::Execute(const TBaseDeviceCmd& cmd) {
  return FThread.ExecuteCommand(cmd);
}

bool TCommThreadLink::Linked() const {
  return FThread.DeviceLinked() && FThread.DeviceType().left(6) == QLatin1String(kSupportedModel);
}

quint8 TCommThreadLink::ParamVer() const {
  // When not linked, the result is the character '0', not the number zero.
  return FThread.DeviceLinked() ? FThread.DeviceParamVer() : quint8('0');
}
