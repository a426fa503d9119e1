// Pictures of the Debug and Trace pages with results and of their report previews, for a
// person to look at: set VKD_SCREENSHOT_DIR to a folder and run this test; without it the
// test is skipped.
#include <QDir>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QTabWidget>

#include "WorkFrameFixture.h"
#include "ui/DebugPage.h"
#include "ui/ReportPreview.h"
#include "ui/TracePage.h"

namespace {

// Indexes of the Debug and Trace pages in the frame's WorkPage tabs.
constexpr int kPageDebug = 5;
constexpr int kPageTrace = 6;

// Shows a preview of report for a high-resolution printer and processes events so it is painted
// before the grab. The picture is saved to name, and a failed save is reported.
void SavePreview(const TReport& report, QWidget* owner, const QString& name) {
  QPrinter printer(QPrinter::HighResolution);
  const auto dialog = MakeReportPreviewDialog(report, printer, owner);
  dialog->show();
  QApplication::processEvents();
  EXPECT_TRUE(dialog->grab().save(name)) << name.toStdString();
  dialog->close();
}

}  // namespace

TEST_F(WorkFrameTest, BusPagesScreenshotsForReview) {
  const QString folder = qEnvironmentVariable("VKD_SCREENSHOT_DIR");
  if (folder.isEmpty()) {
    GTEST_SKIP() << "VKD_SCREENSHOT_DIR not set";
  }
  QDir().mkpath(folder);
  // Address 6 goes offline; 9 and 10 get readings, so the diagnose up to address 10 has varied
  // rows.
  FSim->WithStation([](TSimStation& s) {
    s.Indoor[6].Online = false;
    s.Indoor[9] = TSimIndoor{true, 610, 520, true};
    s.Indoor[10] = TSimIndoor{true, 590, 480};
  });
  TDebugPage& debug = *FFrame->DebugPage();
  TTracePage& trace = *FFrame->TracePage();
  FFrame->WorkPage()->setCurrentIndex(kPageDebug);
  debug.Edit_EndAddr()->setValue(10);
  Run([&] { debug.Btn_DiagnoseClick(); });
  FFrame->WorkPage()->setCurrentIndex(kPageTrace);
  // Tracing runs until at least 30 records arrive, or until WaitFor gives up.
  FSim->SetTraceRate(40);
  Run([&] { trace.Btn_StartTraceClick(); });
  WaitFor([&] { return trace.Query_Trace()->RecordCount() >= 30; });
  Run([&] { trace.Btn_StopTraceClick(); });

  // Each language is switched in turn, and both pages and the three report previews are saved as
  // folder/code-name.png.
  Ship({QStringLiteral("DEU"), QStringLiteral("RUS")});
  for (const QString& code : {QStringLiteral("ENU"), QStringLiteral("DEU"), QStringLiteral("RUS")}) {
    FForm->SwitchLanguage(code);
    for (const int page : {kPageDebug, kPageTrace}) {
      FFrame->WorkPage()->setCurrentIndex(page);
      QApplication::processEvents();
      const QString name = QStringLiteral("%1/%2-%3.png")
                               .arg(folder, code, FFrame->WorkPage()->widget(page)->objectName());
      EXPECT_TRUE(FForm->grab().save(name)) << name.toStdString();
    }
    SavePreview(debug.OnlineReport(), FForm.get(),
                QStringLiteral("%1/%2-Report_Online.png").arg(folder, code));
    SavePreview(debug.DiagnoseReport(), FForm.get(),
                QStringLiteral("%1/%2-Report_Diagnose.png").arg(folder, code));
    SavePreview(trace.TraceReport(), FForm.get(),
                QStringLiteral("%1/%2-Report_Trace.png").arg(folder, code));
  }
}
