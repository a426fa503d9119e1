/*
 * Builds a print preview of a configuration report on a high-resolution printer set to the
 * report's page layout and title. The dialog owns its printer. The report moves into one shared
 * copy held by both the paint handler and the Save as PDF action, so it lives as long as either
 * connection does. Each preview repaint draws the whole report anew on the printer the dialog
 * passes.
 */
#include "ui/ConfigReportPreview.h"

#include <QAction>
#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QToolBar>

#include "common/Errors.h"
#include "gui/MessageBoxes.h"
#include "gui/SafeConnect.h"
#include "lang/LanguageStr.h"
#include "report/ReportPainter.h"
#include "ui/ErrorText.h"
#include "ui/ReportPreview.h"

namespace {

// The dialog with the printer it paints on, which it owns.
class TReportPreviewDialog : public QPrintPreviewDialog {
 public:
  // printer.get() is read before FPrinter takes the pointer over, because the base class is built
  // before the members.
  TReportPreviewDialog(std::unique_ptr<QPrinter> printer, QWidget* parent)
      : QPrintPreviewDialog(printer.get(), parent), FPrinter(std::move(printer)) {}

 private:
  std::unique_ptr<QPrinter> FPrinter;
};

void SaveAsPdf(const TConfigReport& report, const QString& proposedPdf) {
  const QString file = MessageBoxes().SaveFileName({LangText("Label_ReportSaveAsPdf"),
                                                    LangText("Label_ReportPdfFilter"),
                                                    QStringLiteral("pdf"), proposedPdf});
  // An empty name means no file was chosen, and nothing is written.
  if (file.isEmpty()) {
    return;
  }
  try {
    SaveConfigReportPdf(report, file);
  } catch (const EVkdError& error) {
    ShowError(ErrorText(error));
  }
}

}  // namespace

std::unique_ptr<QPrintPreviewDialog> MakeConfigReportPreview(QWidget* parent, TConfigReport report,
                                                             const QString& proposedPdf) {
  auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
  printer->setPageLayout(ReportPageLayout());
  printer->setDocName(report.Title);
  auto dialog = std::make_unique<TReportPreviewDialog>(std::move(printer), parent);
  dialog->setObjectName(QStringLiteral("ReportPreview"));
  dialog->setWindowTitle(report.Title);
  SizePreviewToScreen(*dialog);
  auto shared = std::make_shared<TConfigReport>(std::move(report));
  SafeConnect(dialog.get(), &QPrintPreviewDialog::paintRequested, dialog.get(),
              [shared](QPrinter* target) {
                QPainter painter(target);
                PaintConfigReport(*shared, *target, painter);
              });
  // The Save action is added only when the preview has a toolbar to hold it. Without one, the
  // dialog still previews and prints.
  if (auto* toolBar = dialog->findChild<QToolBar*>()) {
    toolBar->addSeparator();
    QAction* save = toolBar->addAction(LangText("Label_ReportSaveAsPdf"));
    save->setObjectName(QStringLiteral("Btn_ReportSaveAsPdf"));
    SafeConnect(save, &QAction::triggered, dialog.get(),
                [shared, proposedPdf] { SaveAsPdf(*shared, proposedPdf); });
  }
  return dialog;
}
