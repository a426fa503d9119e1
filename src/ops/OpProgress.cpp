/*
 * Keeps one progress state, reports it after every change with the position held within 0 and the
 * maximum, and runs the cancel check after each report, so any of these calls can throw
 * EDeviceOpCancelled.
 */
#include "ops/OpProgress.h"

#include <algorithm>

#include "ops/DeviceOpError.h"

void TOpProgress::Start(int max) {
  // A negative maximum becomes 0, so Step and StepTo then keep the position at 0.
  FState.Max = std::max(max, 0);
  FState.Position = 0;
  Report();
}

void TOpProgress::Step() {
  FState.Position = std::min(FState.Position + 1, FState.Max);
  Report();
}

void TOpProgress::StepTo(int position) {
  FState.Position = std::clamp(position, 0, FState.Max);
  Report();
}

void TOpProgress::SetTip(const TOpMessage& tip, int record, int recordCount) {
  FState.TipKey = QString::fromLatin1(tip.Key);
  FState.TipText =
      QString::fromUtf8(tip.Text)
          .replace(QLatin1String("%d"), record > 0 ? QString::number(record) : QString())
          .trimmed();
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
