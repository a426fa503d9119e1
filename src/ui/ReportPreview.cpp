/*
 * Routes every report preview through one replaceable previewer and adds a stamp from a
 * replaceable source. Both are function-local statics, swapped with std::exchange. When no
 * previewer is set, PreviewReport builds a print preview dialog; its paint requests and its Save
 * as PDF action each capture their own copy of the report.
 */
#include "ui/ReportPreview.h"

#include <QAction>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QScreen>
#include <QToolBar>

#include "gui/MessageBoxes.h"
#include "gui/SafeConnect.h"
#include "lang/LanguageStr.h"

namespace {

// Empty until a previewer is installed; while it is empty, PreviewReport opens the print preview
// dialog.
TReportPreviewer& InstalledPreviewer() {
  static TReportPreviewer previewer;
  return previewer;
}

TReportStampSource& StampSource() {
  static TReportStampSource source;
  return source;
}

void AskAndSavePdf(const TReport& report) {
  TFileDialogOptions options;
  options.Title = LangText("APP_SaveAsPdf");
  options.Filter = LangText("APP_PdfFile") + QStringLiteral(" (*.pdf)");
  options.DefaultSuffix = QStringLiteral("pdf");
  options.FileName = report.Title + QStringLiteral(".pdf");
  const QString path = MessageBoxes().SaveFileName(options);
  QString error;
  // An empty path writes nothing and shows no error.
  if (!path.isEmpty() && !SaveReportPdf(report, path, &error)) {
    ShowError(LangText("APP_FileNotWritten") + QStringLiteral("\n") + path + QStringLiteral("\n") +
              error);
  }
}

}  // namespace

void SizePreviewToScreen(QWidget& dialog) {
  // E.g. a 1366 x 768 free area gives 900 x 707.
  QSize size(900, 1000);
  const QScreen* screen = dialog.screen();
  if (screen != nullptr) {
    // Room for the window's frame and the desktop's panels.
    size = size.boundedTo(screen->availableSize() * 0.92);
  }
  dialog.resize(size);
}

std::unique_ptr<QPrintPreviewDialog> MakeReportPreviewDialog(const TReport& report,
                                                             QPrinter& printer, QWidget* owner) {
  SetReportPageLayout(printer);
  auto dialog = std::make_unique<QPrintPreviewDialog>(&printer, owner);
  dialog->setObjectName(QStringLiteral("ReportPreview"));
  dialog->setWindowTitle(LangText("APP_PrintPreview") + QStringLiteral(" - ") + report.Title);
  SizePreviewToScreen(*dialog);
  // The lambda holds its own copy of the report, so the dialog can repaint on each request
  // whatever happens to the caller's report.
  SafeConnect(dialog.get(), &QPrintPreviewDialog::paintRequested, dialog.get(),
              [report](QPrinter* target) { PaintReport(report, *target); });
  // The Save as PDF action is added only when the dialog has a tool bar to take it.
  if (auto* bar = dialog->findChild<QToolBar*>()) {
    bar->addSeparator();
    QAction* save = bar->addAction(LangText("APP_SaveAsPdf"));
    save->setObjectName(QStringLiteral("Act_SaveAsPdf"));
    SafeConnect(save, &QAction::triggered, dialog.get(), [report] { AskAndSavePdf(report); });
  }
  return dialog;
}

void PreviewReport(const TReport& report) {
  TReport stamped = report;
  // A stamp the report already has is kept; the source is asked only when there is none and a
  // source is installed.
  if (stamped.Stamp.isEmpty() && StampSource()) {
    stamped.Stamp = StampSource()();
  }
  if (InstalledPreviewer()) {
    InstalledPreviewer()(stamped);
    return;
  }
  // The printer lives on the stack; the modal dialog finishes in exec before the printer goes
  // away.
  QPrinter printer(QPrinter::HighResolution);
  const auto dialog = MakeReportPreviewDialog(stamped, printer, MsgOwnerWidget());
  dialog->exec();
}

TReportStampSource SetReportStampSource(TReportStampSource source) {
  // Returns the previous source so a caller can put it back.
  return std::exchange(StampSource(), std::move(source));
}

TReportPreviewer SetReportPreviewer(TReportPreviewer previewer) {
  return std::exchange(InstalledPreviewer(), std::move(previewer));
}
