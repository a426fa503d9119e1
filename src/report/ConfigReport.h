#pragma once

#include <QString>
#include <QStringList>
#include <optional>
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
  QString Stamp;  // at the top of every page: when, which station, which project
  std::vector<TReportSection> Sections;
  QString TableTitle;
  QStringList TableHeads;              // user code, room number, name, monitor dip, call button
  std::vector<QStringList> TableRows;  // one per room table row, in the heads' order
};

// toneNames: the station's tone names as the advanced page lists them; empty (a file read
// offline) shows the tone by its number. fileModel: the report is of a device file with this
// model; a file holds no versions, serial number or voltages, so none are shown, whatever
// station is linked meanwhile.
TConfigReport BuildConfigReport(const TDevice_VKD27S& device, const QStringList& toneNames = {},
                                const std::optional<QString>& fileModel = std::nullopt);
