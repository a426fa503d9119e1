// The configuration report of the work frame's device and its print preview.
#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QProcess>
#include <QScreen>
#include <QSpinBox>

#include "WorkFrameFixture.h"
#include "report/ReportPainter.h"
#include "ui/ConfigReportPreview.h"

namespace {

using TKind = TScriptedBoxes::TKind;

// Returns the value of the first field with this label in any section. "<missing>" keeps an absent
// field apart from one whose value is empty.
QString FieldValue(const TConfigReport& report, const QString& label) {
  for (const TReportSection& section : report.Sections) {
    for (const TReportField& field : section.Fields) {
      if (field.Label == label) {
        return field.Value;
      }
    }
  }
  return QStringLiteral("<missing>");
}

class ConfigReportPreviewTest : public WorkFrameTest {
 protected:
  // Fills room rows 1 to rows, then uploads them into the frame. For k = 2 the row has user code
  // 3, room "102" and name "Tenant 2", which is the row checked below.
  void Upload(int rows) {
    FSim->WithStation([&](TSimStation& s) {
      for (int k = 1; k <= rows; ++k) {
        s.RoomTable[k] =
            Entry(k % 32 + 1, QString::number(100 + k), QStringLiteral("Tenant %1").arg(k));
      }
      return 0;
    });
    FFrame->Btn_UploadClick();
  }
};

// The report must show each value as the page shows it: index 1 of CB_MonSpeak reads "Enabled" and
// index 1 of CB_ToneSelect "Westminster".
TEST_F(ConfigReportPreviewTest, ShowsThePagesValuesAsTheyShowThem) {
  Upload(3);
  Find<QSpinBox>("Edit_MonTime")->setValue(45);
  Find<QComboBox>("CB_MonSpeak")->setCurrentIndex(1);
  Find<QComboBox>("CB_ToneSelect")->setCurrentIndex(1);
  const TConfigReport report = FFrame->CurrentReport();

  EXPECT_EQ(report.Title, QStringLiteral("DOOR STATION CONFIGURATION"));
  EXPECT_EQ(FieldValue(report, QStringLiteral("Monitor Timing")), QStringLiteral("45"));
  EXPECT_EQ(FieldValue(report, QStringLiteral("Mon Speak")), QStringLiteral("Enabled"));
  EXPECT_EQ(FieldValue(report, QStringLiteral("Tone Select")), QStringLiteral("Westminster"));
  EXPECT_EQ(FieldValue(report, QStringLiteral("Model")), QStringLiteral("VKD27S"));
  ASSERT_EQ(report.TableRows.size(), 3u);
  EXPECT_EQ(report.TableRows.at(1), (QStringList{"102", "", "Tenant 2", "3", "2"}));
  // The File menu must carry the report action.
  EXPECT_NE(FForm->findChild<QAction*>(QStringLiteral("MM_File_Report")), nullptr);
}

TEST_F(ConfigReportPreviewTest, SavesAsPdfFromThePreview) {
  Upload(3);
  const auto preview = MakeConfigReportPreview(FForm.get(), FFrame->CurrentReport(), QString());
  auto* save = preview->findChild<QAction*>(QStringLiteral("Btn_ReportSaveAsPdf"));
  ASSERT_NE(save, nullptr);
  const QString pdf = FFolder.filePath(QStringLiteral("report.pdf"));
  // The queued name answers the save dialog that the preview's save action opens.
  FBoxes.FileNames = {pdf};
  save->trigger();
  QFile file(pdf);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  // A PDF file starts with the bytes "%PDF-".
  EXPECT_TRUE(file.read(5) == "%PDF-");
  EXPECT_TRUE(BoxTexts(TKind::Error).isEmpty());

  // A path inside a missing folder cannot be written; the save must report exactly one error.
  FBoxes.FileNames = {FFolder.filePath(QStringLiteral("no/such/folder/report.pdf"))};
  save->trigger();
  EXPECT_EQ(BoxTexts(TKind::Error).size(), 1);
}

TEST_F(ConfigReportPreviewTest, EveryPageSaysWhenAndOfWhichStationAndProject) {
  // 120 rows need at least two pages, so the stamp can be checked on more than one page.
  Upload(120);  // more rows than one page holds
  const TConfigReport report = FFrame->CurrentReport();
  for (const char* fact : {"Model: VKD27S", "Hardware Version: VKD27S-HW1.2",
                           "Software Version: V2.05", "Project Name: Project"}) {
    EXPECT_TRUE(report.Stamp.contains(QLatin1String(fact))) << fact;
  }
  // The stamp carries today's date in yyyy-MM-dd form.
  const QString today = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
  EXPECT_TRUE(report.Stamp.contains(today)) << report.Stamp.toStdString();

  const QString pdf = FFolder.filePath(QStringLiteral("stamped.pdf"));
  const int pages = SaveConfigReportPdf(report, pdf);
  ASSERT_GE(pages, 2);
  QProcess text;
  // pdftotext writes the PDF's text to standard output ("-"). It must be on the path, and the test
  // waits up to 30 s for it.
  text.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
  ASSERT_TRUE(text.waitForFinished(30000));
  const QString out = QString::fromUtf8(text.readAllStandardOutput());
  // The project name appears once per page, so its count equals the page count.
  EXPECT_EQ(out.count(QStringLiteral("Project Name: Project")), pages);
}

// A device file holds the model but no versions: its report shows none, though a station
// with versions is linked meanwhile.
TEST_F(ConfigReportPreviewTest, ReportOfAFileShowsTheFilesValuesOnly) {
  Upload(1);
  const QString file = FFolder.filePath(QStringLiteral("site.ddx"));
  // Two queued names: one for the save dialog, one for the open dialog of the load.
  FBoxes.FileNames = {file, file};
  Run([&] { FFrame->SaveAs(); });
  Run([&] { FFrame->LoadFromFile(); });
  ASSERT_EQ(FFrame->Device().DeviceFile(), file);
  // After CheckNewDevice the device holds the station's hardware version, yet the report must
  // still show the file's empty versions.
  FFrame->CheckNewDevice();  // the linked station's identity is read again
  ASSERT_EQ(FFrame->Device().HDVersion(), QStringLiteral("VKD27S-HW1.2"));

  const TConfigReport report = FFrame->CurrentReport();
  EXPECT_EQ(FieldValue(report, QStringLiteral("Model")), QStringLiteral("VKD27S"));
  EXPECT_EQ(FieldValue(report, QStringLiteral("Hardware Version")), QString());
  EXPECT_EQ(FieldValue(report, QStringLiteral("Serial No.")), QString());
  EXPECT_FALSE(report.Stamp.contains(QStringLiteral("VKD27S-HW1.2")));
  EXPECT_TRUE(report.Stamp.contains(QStringLiteral("Model: VKD27S")));

  // An Upload makes it the station's report again.
  Upload(1);
  EXPECT_EQ(FieldValue(FFrame->CurrentReport(), QStringLiteral("Hardware Version")),
            QStringLiteral("VKD27S-HW1.2"));
}

// The preview's width and height must fit the screen's available size.
TEST_F(ConfigReportPreviewTest, PreviewFitsOnTheScreen) {
  const auto preview = MakeConfigReportPreview(FForm.get(), FFrame->CurrentReport(), QString());
  const QSize room = FForm->screen()->availableSize();
  EXPECT_LE(preview->width(), room.width());
  EXPECT_LE(preview->height(), room.height());
}

// Pictures of the preview for a person to look at: set VKD_SCREENSHOT_DIR to a folder and run
// this test; without it the test is skipped.
TEST_F(ConfigReportPreviewTest, ScreenshotsForReview) {
  const QString folder = qEnvironmentVariable("VKD_SCREENSHOT_DIR");
  if (folder.isEmpty()) {
    GTEST_SKIP() << "VKD_SCREENSHOT_DIR not set";
  }
  QDir().mkpath(folder);
  Upload(120);
  const QStringList languages{"ENU", "DEU"};
  Ship(languages);
  for (const QString& code : languages) {
    FForm->SwitchLanguage(code);
    const auto preview = MakeConfigReportPreview(FForm.get(), FFrame->CurrentReport(), QString());
    preview->show();
    auto* view = preview->findChild<QPrintPreviewWidget*>();
    ASSERT_NE(view, nullptr);
    // fitInView shows a whole page. Pages are numbered from 1 in QPrintPreviewWidget, so pages 1
    // and 3 are grabbed.
    view->fitInView();
    for (int page : {1, 3}) {
      view->setCurrentPage(page);
      QApplication::processEvents();
      const QString name = QStringLiteral("%1/%2-Report%3.png").arg(folder, code).arg(page);
      EXPECT_TRUE(preview->grab().save(name)) << name.toStdString();
    }
  }
}

}  // namespace
