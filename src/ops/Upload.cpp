/*
 * Fills the device object from the station's replies, one part per step: identity and basic
 * parameters, tone and language lists, advanced parameters, access facts, project and device
 * names, and the room table. UploadAll runs the steps in that order. It steps the progress after
 * each one except the room table, which steps once per entry and twice at its end.
 */
#include "ops/Upload.h"

#include "common/CodePage.h"
#include "ops/AccessOps.h"
#include "ops/AdvParams.h"
#include "ops/Exchange.h"
#include "ops/ListReads.h"
#include "ops/OpMessages.h"
#include "ops/RoomTableOps.h"
#include "protocol/ParamCommands.h"

namespace {

// Index of a text item's reply: the station ignores it for the tags.
constexpr int kTagReadIndex = 0xA1A1;

std::unique_ptr<TDeviceCmd_31_R> ReadInformation(IDeviceLink& link) {
  TDeviceCmd_31_S request;
  request.DoPacking();
  return ReadReply<TDeviceCmd_31_R>(link, request, OpMsg::kUploadFail);
}

// Takes only identity and voltages, and sets no changed flag; ReadDeviceInfo relies on that.
void TakeIdentity(const TDeviceCmd_31_R& reply, TDevice_VKD27S& device) {
  device.SetHDVersion(reply.HDVersion());
  device.SetSoftVersion(reply.SoftVersion());
  device.SetSerial(reply.Serial());
  device.SetWorkVoltage(reply.WorkVoltage());
  device.SetStandbyVoltage(reply.StandbyVoltage());
  device.SetModel(reply.Modal());
}

// The project name and the device name come from the same read request, told apart only by frame
// type.
std::unique_ptr<TDeviceCmd_36_R> ReadTag(IDeviceLink& link, quint8 frameType) {
  TDeviceCmd_36_S request;
  request.SetFrameType(frameType);
  request.SetReadIndex(kTagReadIndex);
  request.DoPacking();
  return ReadReply<TDeviceCmd_36_R>(link, request, OpMsg::kUploadFail);
}

}  // namespace

void UploadAll(IDeviceLink& link, TDevice_VKD27S& device, TStationLists& lists,
               TOpProgress& progress, const TUploadStepDone& stepDone) {
  const auto done = [&](TUploadStep step) {
    if (stepDone) {
      stepDone(step);
    }
  };
  const auto doneAndStep = [&](TUploadStep step) {
    done(step);
    progress.Step();
  };
  // Seven steps come from doneAndStep and count + 2 from the room table: with 33 entries, 7 + 35 =
  // 42. With more entries Step clamps, so the bar stays full.
  progress.Start(kUploadProgressMax);
  UploadDevProperty(link, device, progress);
  doneAndStep(TUploadStep::DevProperty);
  lists.ToneNames = UploadRingToneList(link);
  doneAndStep(TUploadStep::RingToneList);
  lists.LanguageNames = UploadLanguageList(link);
  doneAndStep(TUploadStep::LanguageList);
  UploadAdvParams(link, device, progress);
  doneAndStep(TUploadStep::AdvParams);
  UploadAccessInfo(link, device);
  doneAndStep(TUploadStep::AccessInfo);
  UploadProjectName(link, device, progress);
  doneAndStep(TUploadStep::ProjectName);
  UploadDeviceName(link, device, progress);
  doneAndStep(TUploadStep::DeviceName);
  UploadNameList(link, device, progress);
  // No step here, since UploadNameList has already stepped for each entry and twice at its end.
  done(TUploadStep::NameList);
}

void UploadDevProperty(IDeviceLink& link, TDevice_VKD27S& device, TOpProgress& progress) {
  progress.SetTip(OpTip::kUploadingDevProperty);
  const auto reply = ReadInformation(link);
  device.SetMonTime(reply->MonTime());
  device.SetWaitTime(reply->WaitTime());
  device.SetTalkTime(reply->TalkTime());
  device.SetUnLockTime(reply->UnlockTime());
  device.SetMonSpeak(reply->MonSpeak());
  device.SetMonUnLock(reply->MonUnLock());
  device.SetUnLockRelay(reply->UnlockRelay());
  TakeIdentity(*reply, device);
  device.SetDataChanged(true);
}

QStringList UploadRingToneList(IDeviceLink& link) {
  return ReadNameList(link, ItemType::kToneName);
}

QStringList UploadLanguageList(IDeviceLink& link) {
  return ReadNameList(link, ItemType::kLanguageName);
}

void UploadAdvParams(IDeviceLink& link, TDevice_VKD27S& device, TOpProgress& progress) {
  // Shows the same tip as the basic parameters.
  progress.SetTip(OpTip::kUploadingDevProperty);
  StoreAdvParams(ReadAdvParams(link), device);
  device.SetDataChanged(true);
}

void UploadProjectName(IDeviceLink& link, TDevice_VKD27S& device, TOpProgress& progress) {
  progress.SetTip(OpTip::kUploadingProjectName);
  device.SetProjectName(AnsiToText(ReadTag(link, ItemType::kProjectName)->ProjectName()));
  device.SetDataChanged(true);
}

void UploadDeviceName(IDeviceLink& link, TDevice_VKD27S& device, TOpProgress& progress) {
  progress.SetTip(OpTip::kUploadingDeviceName);
  device.SetDeviceName(AnsiToText(ReadTag(link, ItemType::kDeviceName)->DeviceName()));
  device.SetDataChanged(true);
}

quint8 UploadNameList(IDeviceLink& link, TDevice_VKD27S& device, TOpProgress& progress) {
  const TOpMessage& tip = OpTip::kUploadingNameList;
  progress.SetTip(tip);
  // Starts at the link's version and is replaced by each reply's. An empty table returns the
  // link's version, and otherwise the version of the last entry read.
  quint8 layout = link.ParamVer();
  const int count = ReadListCount(link, ItemType::kRoomTable);
  TNameList list;
  for (int k = 1; k <= count; ++k) {
    // Names the entry being read, for example record 3 of 33 with 3 in place of "%d".
    progress.SetTip(tip, k, count);
    // A failing read throws before SetNameList, so the device keeps its previous rows.
    list.push_back(ReadNameRecord(link, k, &layout));
    progress.Step();
  }
  device.SetNameList(list);
  device.SetDataChanged(true);
  progress.Step();
  progress.Step();
  return layout;
}

void ReadDeviceInfo(IDeviceLink& link, TDevice_VKD27S& device) {
  TakeIdentity(*ReadInformation(link), device);
}
