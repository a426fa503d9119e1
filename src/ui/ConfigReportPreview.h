#pragma once

#include <QString>
#include <memory>

#include "report/ConfigReport.h"

class QPrintPreviewDialog;
class QWidget;

// The print preview of a configuration report, from which it is printed, or saved as a PDF
// document through its "Save as PDF" button (objectName "Btn_ReportSaveAsPdf").
// proposedPdf: the file the save dialog proposes.
std::unique_ptr<QPrintPreviewDialog> MakeConfigReportPreview(QWidget* parent, TConfigReport report,
                                                             const QString& proposedPdf);
