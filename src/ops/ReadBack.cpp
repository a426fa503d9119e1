/*
 * Reads back the parts of scope through the upload steps and steps the progress after each part,
 * then compares what came back with what was wanted. ReadBackSteps must count the steps ReadBack
 * makes: one each for the basic and advanced parameters, two for the tags, and the table's rows
 * plus the two that UploadNameList adds at its end.
 */
#include "ops/ReadBack.h"

#include <algorithm>

#include "ops/Upload.h"

namespace {

// Copies every row, reverses the characters of its owner name ("ABC" becomes "CBA") and sets the
// whole list at once.
void ReverseOwnerNames(TDevice_VKD27S& device) {
  TNameList rows;
  for (const auto& row : device.NameList()) {
    auto copy = std::make_unique<TNameListItem>(*row);
    QString name = row->OwnerName();
    std::reverse(name.begin(), name.end());
    copy->SetOwnerName(name);
    rows.push_back(std::move(copy));
  }
  device.SetNameList(rows);
}

}  // namespace

int ReadBackSteps(const TCompareScope& scope, int rows) {
  // Params and Tags alone give 1 + 2 = 3 steps; adding RoomTable with 10 rows gives 3 + 12 = 15.
  return int(scope.Params) + int(scope.Advanced) + (scope.Tags ? 2 : 0) +
         (scope.RoomTable ? rows + 2 : 0);
}

void ReadBack(IDeviceLink& link, const TCompareScope& scope, bool reverseNames,
              TDevice_VKD27S& held, TOpProgress& progress) {
  if (scope.Params) {
    UploadDevProperty(link, held, progress);
    progress.Step();
  }
  if (scope.Advanced) {
    UploadAdvParams(link, held, progress);
    progress.Step();
  }
  if (scope.Tags) {
    UploadProjectName(link, held, progress);
    progress.Step();
    UploadDeviceName(link, held, progress);
    progress.Step();
  }
  if (scope.RoomTable) {
    // The layout the rows came in: the link reports "0" while the station is away.
    const quint8 layout = UploadNameList(link, held, progress);
    if (reverseNames && layout != '0') {
      ReverseOwnerNames(held);
    }
  }
}

std::vector<TDifference> VerifyWritten(IDeviceLink& link, const TDevice_VKD27S& wanted,
                                       const TCompareScope& scope, bool reverseNames,
                                       TOpProgress& progress) {
  TDevice_VKD27S held;
  ReadBack(link, scope, reverseNames, held, progress);
  return CompareDevices(wanted, held, scope);
}
