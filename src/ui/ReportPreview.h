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

void PreviewReport(const TReport& report);
// Installs a previewer (empty: back to the print preview); returns the previous one.
TReportPreviewer SetReportPreviewer(TReportPreviewer previewer);

// The print preview of a report on printer, with a button that saves it as PDF; not yet
// shown.
std::unique_ptr<QPrintPreviewDialog> MakeReportPreviewDialog(const TReport& report,
                                                             QPrinter& printer, QWidget* owner);
