// Pictures of every page for a person to look at: set VKD_SCREENSHOT_DIR to a folder and run
// this test; without it the test is skipped.
#include <QDir>
#include <QTabWidget>

#include "WorkFrameFixture.h"

TEST_F(WorkFrameTest, ScreenshotsForReview) {
  const QString folder = qEnvironmentVariable("VKD_SCREENSHOT_DIR");
  if (folder.isEmpty()) {
    GTEST_SKIP() << "VKD_SCREENSHOT_DIR not set";
  }
  QDir().mkpath(folder);
  FSim->WithStation([this](TSimStation& s) {
    s.RoomTable = {{1, Entry(12, QStringLiteral("101"), QStringLiteral("Smith"), 2, 7)},
                   {2, Entry(3, QStringLiteral("102"), QStringLiteral("Jones"))}};
    return 0;
  });
  FFrame->Btn_UploadClick();
  const QStringList languages{"ENU", "DEU", "CSY", "RUS"};
  Ship(languages);
  for (const QString& code : languages) {
    FForm->SwitchLanguage(code);
    for (int page = 0; page < FFrame->WorkPage()->count(); ++page) {
      FFrame->WorkPage()->setCurrentIndex(page);
      for (int tab = 0; tab < (page == 2 ? 2 : 1); ++tab) {
        if (page == 2) {
          FFrame->findChild<QTabWidget*>(QStringLiteral("AdvOfficePager1"))->setCurrentIndex(tab);
        }
        QApplication::processEvents();
        const QString name = QStringLiteral("%1/%2-%3%4.png")
                                 .arg(folder, code, FFrame->WorkPage()->widget(page)->objectName())
                                 .arg(page == 2 ? QString::number(tab + 1) : QString());
        EXPECT_TRUE(FForm->grab().save(name)) << name.toStdString();
      }
    }
  }
}
