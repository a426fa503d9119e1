#pragma once

#include <QPageLayout>

#include "report/ConfigReport.h"

class QPagedPaintDevice;
class QPainter;

// The report's page: A4 upright with 10 mm margins.
QPageLayout ReportPageLayout();

// Paints every page of report on device (a printer or a PDF writer set to
// ReportPageLayout()), starting a new page on it as needed; the page number "n / total" is
// centred at the foot. Returns the number of pages.
int PaintConfigReport(const TConfigReport& report, QPagedPaintDevice& device, QPainter& painter);

// Writes report as a PDF document to file, replacing it only once complete; the number of
// pages. Throws EVkdError when it cannot be written.
int SaveConfigReportPdf(const TConfigReport& report, const QString& file);
