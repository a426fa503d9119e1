#pragma once

#include <memory>

#include "device/Device_VKD27S.h"
#include "ops/DeviceLink.h"
#include "ops/OpProgress.h"

// The room table between the device object and the station, entry by entry in the layout of
// the linked station's version.

// Entry k (from 1) as a new row; failures are the error stop "APP_UploadFail", and an entry
// that does not decode raises the decoder's EDecodeError.
std::unique_ptr<TNameListItem> ReadNameRecord(IDeviceLink& link, int k);

// Sends the start of a download (0x35), then every named row of the device's table as
// entries numbered from 1 (rows without an owner name are skipped and take no number);
// a step after the start and after every row. rightAlignCode reverses the owner names of
// version "1" entries. Failures are the error stop "APP_DownloadFail"; entries sent before
// stay in the station.
void DownloadNameList(IDeviceLink& link, const TDevice_VKD27S& device, bool rightAlignCode,
                      TOpProgress& progress);
