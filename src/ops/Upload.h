#pragma once

#include <QStringList>
#include <functional>

#include "device/Device_VKD27S.h"
#include "ops/DeviceLink.h"
#include "ops/OpProgress.h"

// Reading everything the station holds into the device object. Each step takes its values
// over as soon as they are read and marks the device object changed; a failure is the error
// stop "APP_UploadFail" ("APP_CommunicationFailure" for the access facts), and what earlier
// steps took over stays.

// The names the station offers for its tone and language choices; no file carries them.
struct TStationLists {
  QStringList ToneNames;
  QStringList LanguageNames;
};

enum class TUploadStep {
  DevProperty,
  RingToneList,
  LanguageList,
  AdvParams,
  AccessInfo,
  ProjectName,
  DeviceName,
  NameList,
};
// Called after each step has taken its values over, so a window can show them at once.
using TUploadStepDone = std::function<void(TUploadStep)>;

// The progress maximum of a whole Upload; the bar is full after 33 room table entries.
inline constexpr int kUploadProgressMax = 42;

// Every step in order, with the progress started at kUploadProgressMax and stepped after
// each; lists receives the names as they are read.
void UploadAll(IDeviceLink& link, TDevice_VKD27S& device, TStationLists& lists,
               TOpProgress& progress, const TUploadStepDone& stepDone = {});

// Identity and basic parameters (0x31). The reply carries no serial number, so the
// device's serial number becomes empty.
void UploadDevProperty(IDeviceLink& link, TDevice_VKD27S& device, TOpProgress& progress);
QStringList UploadRingToneList(IDeviceLink& link);
QStringList UploadLanguageList(IDeviceLink& link);
// Advanced parameters and counters (0x39).
void UploadAdvParams(IDeviceLink& link, TDevice_VKD27S& device, TOpProgress& progress);
void UploadProjectName(IDeviceLink& link, TDevice_VKD27S& device, TOpProgress& progress);
void UploadDeviceName(IDeviceLink& link, TDevice_VKD27S& device, TOpProgress& progress);
// The room table: replaces the device's rows only once every entry has been read; a step
// after each entry and two at the end. Returns the layout version the entries came in (the
// link's for an empty table).
quint8 UploadNameList(IDeviceLink& link, TDevice_VKD27S& device, TOpProgress& progress);

// Only the identity and voltages (0x31), for a newly detected station; parameters, tags
// and the changed flag stay as they are.
void ReadDeviceInfo(IDeviceLink& link, TDevice_VKD27S& device);
