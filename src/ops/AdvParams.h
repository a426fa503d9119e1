#pragma once

#include <QByteArray>
#include <QDateTime>
#include <functional>
#include <memory>

#include "device/Device_VKD27S.h"
#include "ops/DeviceLink.h"

// The advanced parameters and counters as the station keeps them (read with 0x39, written
// with 0x40 without the address and the counters). The device file carries only seven of
// them, so a download of a file starts from the station's own values.
struct TAdvParams {
  int DoorplateMode = 0;
  int ToneSelect = 0;
  int ToneVoluem = 0;
  int DateMode = 0;
  int TimeMode = 0;
  int QX_DCC = 0;
  int WorkingMode = 0;
  int Language = 0;
  int RoomTableMode = 0;
  QByteArray Unlockcode1;
  QByteArray Unlockcode2;
  QByteArray InputMode;
  QByteArray MRAddr;
  int TotalCallCount = 0;
  int SuccCallCount = 0;
  int UnLockCount = 0;

  bool operator==(const TAdvParams&) const = default;
};

using TClock = std::function<QDateTime()>;

// The unlock codes and the input mode are fixed-width strings of digits keyed at the door.
inline constexpr int kUnlockCodeWidth = 4;
inline constexpr int kInputModeWidth = 8;

// Reads them from the station (0x39); failures are the error stop "APP_UploadFail".
TAdvParams ReadAdvParams(IDeviceLink& link);

// Between the device object and the block.
TAdvParams AdvParamsOf(const TDevice_VKD27S& device);
void StoreAdvParams(const TAdvParams& params, TDevice_VKD27S& device);
// Replaces the seven values a device file carries with the file's.
void TakeFileAdvParams(const TDevice_VKD27S& file, TAdvParams& params);

// The index to keep for a choice box: its own index when it names one of its count items,
// otherwise the device's value. So an empty tone or language list before the first Upload,
// or a typed room table mode that matches no item, never sends -1.
int ChoiceOrKeep(int selectedIndex, int itemCount, int deviceValue);

// Writes them and sets the station's clock from clock() (0x40) in the layout of the linked
// station's version. Unlock codes of other than 4 bytes and an input mode of other than 8
// are refused before anything is sent (they would shift every later field); failures are the
// error stop "APP_DownloadFail".
void DownloadAdvParams(IDeviceLink& link, const TAdvParams& params,
                       const TClock& clock = &QDateTime::currentDateTime);
// The same write packed for a station of paramVer but not sent, with the same refusals.
std::unique_ptr<TBaseDeviceCmd> AdvParamsWrite(quint8 paramVer, const TAdvParams& params,
                                               const TClock& clock);
