#include "ops/OpProgress.h"

#include <algorithm>

#include "ops/DeviceOpError.h"

void TOpProgress::Start(int max) {
  FState.Max = std::max(max, 0);
  FState.Position = 0;
  Report();
}

void TOpProgress::Step() {
  FState.Position = std::min(FState.Position + 1, FState.Max);
  Report();
}

void TOpProgress::SetTip(const QString& key, int record, int recordCount) {
  FState.TipKey = key;
  FState.Record = record;
  FState.RecordCount = recordCount;
  Report();
}

void TOpProgress::Report() {
  if (FReport) {
    FReport(FState);
  }
  if (FCancelled && FCancelled()) {
    throw EDeviceOpCancelled();
  }
}
