#pragma once

#include <vector>

#include "device/Device_VKD27S.h"
#include "ops/DeviceCompare.h"
#include "ops/DeviceLink.h"
#include "ops/OpProgress.h"

// Reading back what a download wrote, to tell whether the station kept it.

// Reads the parts of scope into held: the basic parameters (0x31), the advanced parameters
// (0x39), each tag (0x36), the room table (its count and every entry). Failures are the
// error stop "APP_UploadFail". reverseNames turns the owner names of version "1" entries
// back, for a room table written right-aligned.
void ReadBack(IDeviceLink& link, const TCompareScope& scope, bool reverseNames,
              TDevice_VKD27S& held, TOpProgress& progress);

// Reads back and compares with wanted: the values the station did not keep.
std::vector<TDifference> VerifyWritten(IDeviceLink& link, const TDevice_VKD27S& wanted,
                                       const TCompareScope& scope, bool reverseNames,
                                       TOpProgress& progress);

// Progress steps of a read back of scope for a room table of rows rows.
int ReadBackSteps(const TCompareScope& scope, int rows);
