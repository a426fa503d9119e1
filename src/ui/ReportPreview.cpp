#include "ui/ReportPreview.h"

#include <QAction>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QToolBar>

#include "gui/MessageBoxes.h"
#include "gui/SafeConnect.h"
#include "lang/LanguageStr.h"

namespace {

TReportPreviewer& InstalledPreviewer() {
  static TReportPreviewer previewer;
  return previewer;
}

void AskAndSavePdf(const TReport& report) {
  TFileDialogOptions options;
  options.Title = LangText("APP_SaveAsPdf");
  options.Filter = LangText("APP_PdfFile") + QStringLiteral(" (*.pdf)");
  options.DefaultSuffix = QStringLiteral("pdf");
  options.FileName = report.Title + QStringLiteral(".pdf");
  const QString path = MessageBoxes().SaveFileName(options);
  QString error;
  if (!path.isEmpty() && !SaveReportPdf(report, path, &error)) {
    ShowError(LangText("APP_FileNotWritten") + QStringLiteral("\n") + path + QStringLiteral("\n") +
              error);
  }
}

}  // namespace

std::unique_ptr<QPrintPreviewDialog> MakeReportPreviewDialog(const TReport& report,
                                                             QPrinter& printer, QWidget* owner) {
  SetReportPageLayout(printer);
  auto dialog = std::make_unique<QPrintPreviewDialog>(&printer, owner);
  dialog->setObjectName(QStringLiteral("ReportPreview"));
  dialog->setWindowTitle(LangText("APP_PrintPreview") + QStringLiteral(" - ") + report.Title);
  dialog->resize(900, 1000);
  SafeConnect(dialog.get(), &QPrintPreviewDialog::paintRequested, dialog.get(),
              [report](QPrinter* target) { PaintReport(report, *target); });
  if (auto* bar = dialog->findChild<QToolBar*>()) {
    bar->addSeparator();
    QAction* save = bar->addAction(LangText("APP_SaveAsPdf"));
    save->setObjectName(QStringLiteral("Act_SaveAsPdf"));
    SafeConnect(save, &QAction::triggered, dialog.get(), [report] { AskAndSavePdf(report); });
  }
  return dialog;
}

void PreviewReport(const TReport& report) {
  if (InstalledPreviewer()) {
    InstalledPreviewer()(report);
    return;
  }
  QPrinter printer(QPrinter::HighResolution);
  const auto dialog = MakeReportPreviewDialog(report, printer, MsgOwnerWidget());
  dialog->exec();
}

TReportPreviewer SetReportPreviewer(TReportPreviewer previewer) {
  return std::exchange(InstalledPreviewer(), std::move(previewer));
}
