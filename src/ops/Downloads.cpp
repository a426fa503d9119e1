#include "ops/Downloads.h"

#include "common/CodePage.h"
#include "ops/Exchange.h"
#include "protocol/ParamCommands.h"

namespace {

void WriteTag(IDeviceLink& link, quint8 frameType, const QString& text) {
  TDeviceCmd_33_S request;
  request.SetParamVer(link.ParamVer());
  request.SetFrameType(frameType);
  if (frameType == ItemType::kProjectName) {
    request.SetProjectName(TextToAnsi(text));
  } else {
    request.SetDeviceName(TextToAnsi(text));
  }
  request.DoPacking();
  WriteRequest(link, request, OpMsg::kDownloadFail);
}

}  // namespace

void DownloadParams(IDeviceLink& link, const TDevice_VKD27S& device) {
  TDeviceCmd_30_S request;
  request.SetMonTime(device.MonTime());
  request.SetWaitTime(device.WaitTime());
  request.SetTalkTime(device.TalkTime());
  request.SetUnlockTime(device.UnLockTime());
  request.SetMonSpeak(device.MonSpeak());
  request.SetMonUnLock(device.MonUnLock());
  request.SetUnlockRelay(device.UnLockRelay());
  request.DoPacking();
  WriteRequest(link, request, OpMsg::kDownloadFail);
}

void DownloadProjectName(IDeviceLink& link, const TDevice_VKD27S& device) {
  WriteTag(link, ItemType::kProjectName, device.ProjectName());
}

void DownloadDeviceName(IDeviceLink& link, const TDevice_VKD27S& device) {
  WriteTag(link, ItemType::kDeviceName, device.DeviceName());
}

void DownloadTags(IDeviceLink& link, const TDevice_VKD27S& device) {
  DownloadProjectName(link, device);
  DownloadDeviceName(link, device);
}
