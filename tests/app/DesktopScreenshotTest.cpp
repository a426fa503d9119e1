// Pictures of the About and Com Setting dialogs for a person to look at: set
// VKD_SCREENSHOT_DIR to a folder and run this test; without it the test is skipped.
#include <QApplication>
#include <QDir>
#include <QMenu>
#include <QPushButton>

#include "AppFixture.h"
#include "DoorStationSim.h"
#include "app/AboutForm.h"
#include "app/CommSettingForm.h"
#include "lang/LanguageTable.h"

TEST_F(TAppFolderTest, DesktopDialogScreenshotsForReview) {
  const QString folder = qEnvironmentVariable("VKD_SCREENSHOT_DIR");
  if (folder.isEmpty()) {
    GTEST_SKIP() << "VKD_SCREENSHOT_DIR not set";
  }
  QDir().mkpath(folder);
  TSimOptions options;
  options.LinkPath = AppFile(QStringLiteral("station"));
  TDoorStationSim sim(options);
  ASSERT_TRUE(sim.Start());
  for (const QString code : {"ENU", "DEU", "RUS"}) {
    Ship({code});
    SetCurLanguageIndex(LanguageIndexOfCode(code));
    LoadCurrentLanguage();
    TAboutForm about(nullptr);
    about.show();
    QApplication::processEvents();
    EXPECT_TRUE(about.grab().save(QStringLiteral("%1/%2-About.png").arg(folder, code)));

    TCommSettingForm com(nullptr);
    com.SetSearchPorts([&] { return QStringList{sim.PortPath()}; });
    com.show();
    com.Btn_Search()->click();
    QApplication::processEvents();
    EXPECT_TRUE(com.grab().save(QStringLiteral("%1/%2-ComSetting.png").arg(folder, code)));
  }
}
