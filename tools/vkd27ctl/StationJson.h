#pragma once

#include <QJsonObject>

#include "device/Device_VKD27S.h"
#include "ops/Upload.h"

// What info and upload print with --json. Keys are the device file's attribute names where
// the file carries the value, otherwise the device model's field names; a voltage without a
// reading is null.

// Identity, voltages, parameter version and access facts.
QJsonObject StationInfoJson(const TDevice_VKD27S& device, quint8 paramVer);
// Everything an Upload read: the file's values with its NameLists, the identity, the advanced
// parameters and counters, the access facts and the tone and language names.
QJsonObject UploadJson(const TDevice_VKD27S& device, const TStationLists& lists, quint8 paramVer);
