#pragma once

#include <functional>
#include <memory>

#include "ui/Report.h"

class QPrintPreviewDialog;
class QPrinter;
class QWidget;

// Every report is shown through one previewer: the desktop opens a print preview from which
// the report can be printed or saved as PDF; tests install their own and get the report.
using TReportPreviewer = std::function<void(const TReport& report)>;

// Shows the report, stamped from the stamp source when it has no stamp of its own.
void PreviewReport(const TReport& report);
// The stamp of the station and project being worked on (see ReportStamp.h); the work frame
// installs it. Returns the previous one.
using TReportStampSource = std::function<QString()>;
TReportStampSource SetReportStampSource(TReportStampSource source);
// Installs a previewer (empty: back to the print preview); returns the previous one.
TReportPreviewer SetReportPreviewer(TReportPreviewer previewer);

// A preview's size: a page's shape, 900 x 1000 where the screen has room, never larger than
// the screen's free area (a laptop has 768 pixels or fewer).
void SizePreviewToScreen(QWidget& dialog);

// The print preview of a report on printer, with a button that saves it as PDF; not yet
// shown.
std::unique_ptr<QPrintPreviewDialog> MakeReportPreviewDialog(const TReport& report,
                                                             QPrinter& printer, QWidget* owner);
