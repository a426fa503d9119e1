#pragma once

#include <QStringList>
#include <QTextStream>
#include <vector>

#include "CtlOptions.h"
#include "device/Device_VKD27S.h"
#include "ops/DeviceCompare.h"
#include "ops/DeviceLink.h"
#include "ops/OpProgress.h"

// The download of a device file to the station, shared by download and provision.

// The writes download makes, in order, as one plan, so the progress knows its length.
struct TDownloadPlan {
  bool Params;
  bool Advanced;
  bool Tags;
  bool RoomTable;
  bool RightAlign;
  bool ReplaceUnencodable;
  bool Verify;

  explicit TDownloadPlan(const TCtlOptions& options);

  // The writes, and the read back with Verify.
  int Steps(const TDevice_VKD27S& device) const;
  // What the writes cover, for the read back.
  TCompareScope Scope() const;
};

// What a download did: the parts written, and with Verify the values the station did not
// keep.
// Starts the line that reports a failed read-back; the error's message follows.
inline const QString kWrittenNotChecked =
    QStringLiteral("written, but reading it back to check it failed: ");

struct TDownloadOutcome {
  QStringList Written;
  std::vector<TDifference> Differences;
  // Everything was written, but reading it back to check it failed with this message.
  QString ReadBackError;
};

// Lists the texts of the plan the station's code page cannot hold in full on err; false
// when nothing may be written (they are there and the plan does not replace them).
bool AcceptLostCharacters(const TDevice_VKD27S& device, const TDownloadPlan& plan, quint8 paramVer,
                          QTextStream& err);

// Lists on err the values and texts of the plan the station does not take; false when there
// are any (nothing may be written then).
bool AcceptLimits(const TDevice_VKD27S& device, const TDownloadPlan& plan, QTextStream& err);

// Builds every write, sends them in order, then reads back with Verify. Throws EVkdError
// when it stops; nothing has been sent when a value cannot be encoded.
TDownloadOutcome RunDownload(IDeviceLink& station, const TDevice_VKD27S& device,
                             const TDownloadPlan& plan, TOpProgress& progress);

// The rows a download writes: those with an owner name.
int NamedRows(const TDevice_VKD27S& device);
