#pragma once

#include <QString>
#include <vector>

#include "ops/DeviceCompare.h"

// After a download read back: the message naming each field the station did not keep, by
// its caption on the pages.
QString NotKeptText(const std::vector<TDifference>& differences);
