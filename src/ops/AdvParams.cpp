/*
 * Moves the station's advanced parameters between a 0x39 reply, the TDevice_VKD27S object and a
 * 0x40 write request, with TAdvParams carrying them between the three. AdvParamsOf and
 * StoreAdvParams copy all sixteen fields each way, while TakeFileAdvParams overwrites only seven
 * of them. AdvParamsWrite checks widths and limits before it builds a request. DownloadAdvParams
 * then sends that request using the linked station's parameter version.
 */
#include "ops/AdvParams.h"

#include "common/CodePage.h"
#include "ops/DeviceLimits.h"
#include "ops/Exchange.h"
#include "protocol/ParamCommands.h"

namespace {

// The width counts bytes of the converted value; for example, a 3-byte unlock code checked against
// 4 throws the given message.
void CheckWidth(const QByteArray& value, int width, const TOpMessage& message) {
  if (value.size() != width) {
    throw EDeviceOpError(message, EDeviceOpError::TCause::Refused);
  }
}

}  // namespace

TAdvParams ReadAdvParams(IDeviceLink& link) {
  TDeviceCmd_39_S request;
  request.DoPacking();
  const auto reply = ReadReply<TDeviceCmd_39_R>(link, request, OpMsg::kUploadFail);
  TAdvParams p;
  p.DoorplateMode = reply->DoorplateMode();
  p.ToneSelect = reply->ToneSelect();
  p.ToneVoluem = reply->ToneVoluem();
  p.DateMode = reply->DateMode();
  p.TimeMode = reply->TimeMode();
  p.QX_DCC = reply->QX_DCC();
  p.WorkingMode = reply->WorkingMode();
  p.Language = reply->Language();
  p.RoomTableMode = reply->RoomTableMode();
  // The codes and the input mode go through TextToAnsi, and their byte counts are what
  // AdvParamsWrite later checks. MRAddr is converted with toLatin1 instead.
  p.Unlockcode1 = TextToAnsi(reply->Unlockcode1());
  p.Unlockcode2 = TextToAnsi(reply->Unlockcode2());
  p.InputMode = TextToAnsi(reply->InputMode());
  p.MRAddr = reply->MRAddr().toLatin1();
  p.TotalCallCount = reply->TotalCallCount();
  p.SuccCallCount = reply->SuccCallCount();
  p.UnLockCount = reply->UnLockCount();
  return p;
}

TAdvParams AdvParamsOf(const TDevice_VKD27S& device) {
  TAdvParams p;
  p.DoorplateMode = device.DoorplateMode();
  p.ToneSelect = device.ToneSelect();
  p.ToneVoluem = device.ToneVoluem();
  p.DateMode = device.DateMode();
  p.TimeMode = device.TimeMode();
  p.QX_DCC = device.QX_DCC();
  p.WorkingMode = device.WorkingMode();
  p.Language = device.Language();
  p.RoomTableMode = device.RoomTableMode();
  p.Unlockcode1 = device.Unlockcode1();
  p.Unlockcode2 = device.Unlockcode2();
  p.InputMode = device.InputMode();
  p.MRAddr = device.MRAddr();
  p.TotalCallCount = device.TotalCallCount();
  p.SuccCallCount = device.SuccCallCount();
  p.UnLockCount = device.UnLockCount();
  return p;
}

void StoreAdvParams(const TAdvParams& p, TDevice_VKD27S& device) {
  device.SetDoorplateMode(p.DoorplateMode);
  device.SetToneSelect(p.ToneSelect);
  device.SetToneVoluem(p.ToneVoluem);
  device.SetDateMode(p.DateMode);
  device.SetTimeMode(p.TimeMode);
  device.SetQX_DCC(p.QX_DCC);
  device.SetWorkingMode(p.WorkingMode);
  device.SetLanguage(p.Language);
  device.SetRoomTableMode(p.RoomTableMode);
  device.SetUnlockcode1(p.Unlockcode1);
  device.SetUnlockcode2(p.Unlockcode2);
  device.SetInputMode(p.InputMode);
  device.SetMRAddr(p.MRAddr);
  device.SetTotalCallCount(p.TotalCallCount);
  device.SetSuccCallCount(p.SuccCallCount);
  device.SetUnLockCount(p.UnLockCount);
}

void TakeFileAdvParams(const TDevice_VKD27S& file, TAdvParams& params) {
  params.QX_DCC = file.QX_DCC();
  params.DoorplateMode = file.DoorplateMode();
  params.DateMode = file.DateMode();
  params.ToneVoluem = file.ToneVoluem();
  params.WorkingMode = file.WorkingMode();
  params.ToneSelect = file.ToneSelect();
  params.TimeMode = file.TimeMode();
}

int ChoiceOrKeep(int selectedIndex, int itemCount, int deviceValue) {
  // With 5 items, index 2 is kept, while -1 or 5 falls back to deviceValue. With 0 items, every
  // index falls back.
  return selectedIndex >= 0 && selectedIndex < itemCount ? selectedIndex : deviceValue;
}

std::unique_ptr<TBaseDeviceCmd> AdvParamsWrite(quint8 paramVer, const TAdvParams& params,
                                               const TClock& clock) {
  // Every check runs before the request is created, so a refused value throws before anything is
  // packed or sent.
  CheckWidth(params.Unlockcode1, kUnlockCodeWidth, OpMsg::kUnlockCode1LengthError);
  CheckWidth(params.Unlockcode2, kUnlockCodeWidth, OpMsg::kUnlockCode2LengthError);
  CheckWidth(params.InputMode, kInputModeWidth, OpMsg::kInputModeLengthError);
  RequireWithinLimits(AdvParamsLimitProblems(params));
  auto request = std::make_unique<TDeviceCmd_40_S>();
  // MRAddr and the three counters are carried in TAdvParams, but none of them is set on this
  // request.
  request->SetParamVer(paramVer);
  request->SetDoorplateMode(params.DoorplateMode);
  request->SetToneSelect(params.ToneSelect);
  request->SetToneVoluem(params.ToneVoluem);
  request->SetDateMode(params.DateMode);
  request->SetTimeMode(params.TimeMode);
  request->SetQX_DCC(params.QX_DCC);
  request->SetWorkingMode(params.WorkingMode);
  request->SetRoomTableMode(params.RoomTableMode);
  request->SetLanguage(params.Language);
  request->SetUnlockCode1(params.Unlockcode1);
  request->SetUnlockCode2(params.Unlockcode2);
  request->SetInputMode(params.InputMode);
  // clock() is read once, here, so the time packed for the station is the moment of packing.
  request->DoPackingAt(clock());
  return request;
}

void DownloadAdvParams(IDeviceLink& link, const TAdvParams& params, const TClock& clock) {
  // The linked station's ParamVer picks the layout, and the temporary request lives until
  // WriteRequest returns.
  WriteRequest(link, *AdvParamsWrite(link.ParamVer(), params, clock), OpMsg::kDownloadFail);
}
