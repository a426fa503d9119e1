#pragma once

#include <memory>

#include "device/Device_VKD27S.h"
#include "ops/DeviceLink.h"

// Writes of the parameter and information pages. Each sends one command and waits for the
// acknowledgement; a failure is the error stop "APP_DownloadFail".

// The basic parameters (0x30), always in the version "0" layout.
void DownloadParams(IDeviceLink& link, const TDevice_VKD27S& device);
// The tags (0x33 "0" and "1") in the linked station's version: project name, then block
// name; when the first fails the second is not sent.
void DownloadTags(IDeviceLink& link, const TDevice_VKD27S& device);

// The same writes packed but not sent, so that an operation writing several of them can
// check them all first (a value that does not fit raises EEncodeError), and the send of one.
std::unique_ptr<TBaseDeviceCmd> ParamsWrite(const TDevice_VKD27S& device);
std::unique_ptr<TBaseDeviceCmd> TagWrite(quint8 paramVer, quint8 frameType, const QString& text);
void SendWrite(IDeviceLink& link, const TBaseDeviceCmd& request);
