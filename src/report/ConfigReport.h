#pragma once

#include <QString>
#include <QStringList>
#include <vector>

#include "device/Device_VKD27S.h"

// The configuration report an installer hands over with a building: the station's identity,
// its parameters as the pages show them, and the room table. Built from a device object in
// the current language, then painted (ReportPainter.h).

struct TReportField {
  QString Label;
  QString Value;
};

struct TReportSection {
  QString Heading;
  std::vector<TReportField> Fields;
};

struct TConfigReport {
  QString Title;
  std::vector<TReportSection> Sections;
  QString TableTitle;
  QStringList TableHeads;              // user code, room number, name, monitor dip, call button
  std::vector<QStringList> TableRows;  // one per room table row, in the heads' order
};

// toneNames: the station's tone names as the advanced page lists them; empty (a file read
// offline) shows the tone by its number.
TConfigReport BuildConfigReport(const TDevice_VKD27S& device, const QStringList& toneNames = {});
