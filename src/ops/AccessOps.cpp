/*
 * Reads the station's access control summary with a 0xC0 request. It turns the summary into checks
 * that throw EDeviceOpError, or into values stored on the device object.
 */
#include "ops/AccessOps.h"

#include "ops/Exchange.h"

void CheckDeviceLinked(const IDeviceLink& link) {
  if (!link.Linked()) {
    throw EDeviceOpError(OpMsg::kDeviceOnlineError, EDeviceOpError::TCause::Link);
  }
}

std::unique_ptr<TDeviceCmd_C0_R> ReadAccessInfo(IDeviceLink& link) {
  TDeviceCmd_C0_S request;
  request.DoPacking();
  return ReadReply<TDeviceCmd_C0_R>(link, request, OpMsg::kCommunicationFailure);
}

void CheckAccessSupport(IDeviceLink& link) {
  if (!ReadAccessInfo(link)->HavAccess()) {
    throw EDeviceOpError(OpMsg::kNotSupportAccess, EDeviceOpError::TCause::Refused);
  }
}

void UploadAccessInfo(IDeviceLink& link, TDevice_VKD27S& device) {
  // A single exchange feeds all four setters, so every value comes from the same reply.
  const auto info = ReadAccessInfo(link);
  device.SetHaveAccess(info->HavAccess());
  device.SetCardCount(info->CardCount());
  device.SetMCard_Add(info->MCard_Add());
  device.SetMCard_Del(info->MCard_Del());
}
