#pragma once

#include "device/Device_VKD27S.h"
#include "ops/DeviceLink.h"

// Writes of the parameter and information pages. Each sends one command and waits for the
// acknowledgement; a failure is the error stop "APP_DownloadFail".

// The basic parameters (0x30), always in the version "0" layout.
void DownloadParams(IDeviceLink& link, const TDevice_VKD27S& device);
// The tags (0x33 "0" and "1") in the linked station's version.
void DownloadProjectName(IDeviceLink& link, const TDevice_VKD27S& device);
void DownloadDeviceName(IDeviceLink& link, const TDevice_VKD27S& device);
// Project name, then block name; when the first fails the second is not sent.
void DownloadTags(IDeviceLink& link, const TDevice_VKD27S& device);
