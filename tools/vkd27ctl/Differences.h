#pragma once

#include <QJsonArray>
#include <QTextStream>
#include <vector>

#include "ops/DeviceCompare.h"

// Differences between a device file and the station, one line each:
//   MonTime: file 30, station 45
//   room table row 2 OwnerName: file "Smith", station "Smyth"
//   room table row 4: file UserCode=104 ..., station (none)
void PrintDifferences(const std::vector<TDifference>& differences, QTextStream& out);

// The same as objects {name, row, file, station}; a missing side is null, row 0 is left out.
QJsonArray DifferencesJson(const std::vector<TDifference>& differences);
