#pragma once

#include <QDateTime>
#include <QString>

class TDevice_VKD27S;

// The line every printed page carries, so that a sheet found later says when it was made
// and of which station and project: "Printed: ...  ·  Model: ...  ·  ...". Facts the
// device does not know are left out.
struct TReportFacts {
  QDateTime Printed;
  QString Model;
  QString HDVersion;
  QString SoftVersion;
  QString ProjectName;
};

// withVersions false: the versions are left out, for a device file, which does not hold
// them.
TReportFacts ReportFactsOf(const TDevice_VKD27S& device, bool withVersions = true);
QString ReportStamp(const TReportFacts& facts);
