// Pictures of every page for a person to look at: set VKD_SCREENSHOT_DIR to a folder and run
// this test; without it the test is skipped.
#include <QDir>
#include <QTabWidget>

#include "WorkFrameFixture.h"
#include "device/Device_VKD27S.h"
#include "ui/AccessCardInputForm.h"
#include "ui/CardViewForm.h"
#include "ui/FrameLink.h"
#include "ui/MCardSettingForm.h"

// Seeds the simulated station with two room table entries and uploads them, so the room table page
// shows rows. Then, in each of four shipped languages, it saves one grab of the main form per work
// page. Page 2 gives one picture for each of the first two tabs of its inner tab widget.
TEST_F(WorkFrameTest, ScreenshotsForReview) {
  const QString folder = qEnvironmentVariable("VKD_SCREENSHOT_DIR");
  if (folder.isEmpty()) {
    GTEST_SKIP() << "VKD_SCREENSHOT_DIR not set";
  }
  QDir().mkpath(folder);
  // The station is filled before Btn_UploadClick, because the upload is what brings these entries
  // into the grid.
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
      // Page 2 runs this loop twice, once per inner tab; every other page runs it once.
      for (int tab = 0; tab < (page == 2 ? 2 : 1); ++tab) {
        if (page == 2) {
          FFrame->findChild<QTabWidget*>(QStringLiteral("AdvOfficePager1"))->setCurrentIndex(tab);
        }
        QApplication::processEvents();
        // With folder "/tmp", code "ENU" and page 2 on its first tab, the name is "/tmp/ENU-<page
        // object name>1.png"; other pages get nothing after the object name.
        const QString name = QStringLiteral("%1/%2-%3%4.png")
                                 .arg(folder, code, FFrame->WorkPage()->widget(page)->objectName())
                                 .arg(page == 2 ? QString::number(tab + 1) : QString());
        EXPECT_TRUE(FForm->grab().save(name)) << name.toStdString();
      }
    }
  }
}

// Builds twelve cards, numbered 10000001 to 10000012, with user codes "01" to "12": arg pads to
// width 2 with '0'. Three card dialogs are then grabbed in two languages.
TEST_F(WorkFrameTest, CardDialogScreenshotsForReview) {
  const QString folder = qEnvironmentVariable("VKD_SCREENSHOT_DIR");
  if (folder.isEmpty()) {
    GTEST_SKIP() << "VKD_SCREENSHOT_DIR not set";
  }
  QDir().mkpath(folder);
  TCardList cards;
  for (int i = 0; i < 12; ++i) {
    auto card = std::make_unique<TCardItem>();
    card->SetCardNo(QString::number(10000001 + i));
    card->SetUserCode(QStringLiteral("%1").arg(i + 1, 2, 10, QLatin1Char('0')));
    // The card number is read before std::move hands the card to the list, because card is empty
    // afterwards.
    const QString name = card->CardNo();
    cards.Add(name, std::move(card));
  }
  TFrameLink link(*FForm);
  Ship({QStringLiteral("DEU")});
  for (const QString& code : {QStringLiteral("ENU"), QStringLiteral("DEU")}) {
    FForm->SwitchLanguage(code);
    // Each dialog is shown so that grab renders its laid-out size, then hidden again. The dialogs
    // are built after each SwitchLanguage, so they carry that language's texts.
    const auto save = [&](QWidget* widget, const char* name) {
      widget->show();
      QApplication::processEvents();
      const QString file = QStringLiteral("%1/%2-%3.png").arg(folder, code, QLatin1String(name));
      EXPECT_TRUE(widget->grab().save(file)) << file.toStdString();
      widget->hide();
    };
    TAccessCardInputForm input(FForm.get(), link, QString(), QString());
    input.Edit_CardNo()->setText(QStringLiteral("12345678"));
    save(&input, "AccessCardInputForm");
    TMCardSettingForm master(FForm.get(), link);
    master.Edit_CardAdd()->setText(QStringLiteral("12345678"));
    master.Edit_CardDel()->setText(QStringLiteral("00000000"));
    save(&master, "MCardSettingForm");
    TCardViewForm view(FForm.get(), link);
    view.SetCardList(cards);
    view.SetMasterCards(QStringLiteral("12345678"), QStringLiteral("00000000"));
    save(&view, "CardViewForm");
  }
}
