/*
 * Packs the basic parameter write (0x30) and the tag writes (0x33), refusing with ELimitError
 * before anything is packed when a value breaks its limit. Each packed command is sent through
 * WriteRequest with the download failure message. DownloadTags packs both tags before sending
 * either, so a block name that is too long stops the operation before the project name is sent.
 */
#include "ops/Downloads.h"

#include "common/CodePage.h"
#include "ops/DeviceLimits.h"
#include "ops/Exchange.h"
#include "protocol/ParamCommands.h"

std::unique_ptr<TBaseDeviceCmd> ParamsWrite(const TDevice_VKD27S& device) {
  // Only the Params part is checked here; the advanced values and the tags have checks of their
  // own.
  RequireWithinLimits(DeviceLimitProblems(
      device, {.Params = true, .Advanced = false, .Tags = false, .RoomTable = false}));
  auto request = std::make_unique<TDeviceCmd_30_S>();
  request->SetMonTime(device.MonTime());
  request->SetWaitTime(device.WaitTime());
  request->SetTalkTime(device.TalkTime());
  request->SetUnlockTime(device.UnLockTime());
  request->SetMonSpeak(device.MonSpeak());
  request->SetMonUnLock(device.MonUnLock());
  request->SetUnlockRelay(device.UnLockRelay());
  request->DoPacking();
  return request;
}

std::unique_ptr<TBaseDeviceCmd> TagWrite(quint8 paramVer, quint8 frameType, const QString& text) {
  // Any frame type other than the project name is checked against the DeviceName limit.
  const QString attribute = frameType == ItemType::kProjectName ? QStringLiteral("DevProjectName")
                                                                : QStringLiteral("DeviceName");
  if (auto problem = CheckDeviceText(attribute, text)) {
    throw ELimitError({*problem});
  }
  auto request = std::make_unique<TDeviceCmd_33_S>();
  request->SetParamVer(paramVer);
  request->SetFrameType(frameType);
  if (frameType == ItemType::kProjectName) {
    // The code page conversion comes after the length check, which counts the QString's
    // characters.
    request->SetProjectName(TextToAnsi(text));
  } else {
    request->SetDeviceName(TextToAnsi(text));
  }
  request->DoPacking();
  return request;
}

void SendWrite(IDeviceLink& link, const TBaseDeviceCmd& request) {
  WriteRequest(link, request, OpMsg::kDownloadFail);
}

void DownloadParams(IDeviceLink& link, const TDevice_VKD27S& device) {
  SendWrite(link, *ParamsWrite(device));
}

void DownloadTags(IDeviceLink& link, const TDevice_VKD27S& device) {
  // Both requests are built, and so checked, before the first one is sent.
  const auto project = TagWrite(link.ParamVer(), ItemType::kProjectName, device.ProjectName());
  const auto block = TagWrite(link.ParamVer(), ItemType::kDeviceName, device.DeviceName());
  SendWrite(link, *project);
  SendWrite(link, *block);
}
