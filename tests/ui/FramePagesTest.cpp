#include <QFile>
#include <QPushButton>
#include <QTabWidget>

#include "WorkFrameFixture.h"
#include "device/Device_VKD27S.h"
#include "lang/LanguageStr.h"
#include "ui/CardFileDialogs.h"

namespace {

using TKind = TScriptedBoxes::TKind;

}  // namespace

// Before the first Upload the tone and language lists are empty; the advanced download
// then sends the device's own values, never an index of -1.
TEST_F(WorkFrameTest, EmptyListsKeepTheDeviceValueOnDownload) {
  ASSERT_EQ(Find<QComboBox>("CB_ToneSelect")->count(), 0);
  FFrame->Btn_ResetAdvParamsClick();
  EXPECT_EQ(Index("CB_ToneSelect"), -1);
  Find<QLineEdit>("Edit_UnlockCode1")->setText(QStringLiteral("1111"));
  Find<QLineEdit>("Edit_UnlockCode2")->setText(QStringLiteral("2222"));
  FFrame->Btn_AdvParameterDownloadClick();

  EXPECT_EQ(BoxTexts(TKind::Info), QStringList{QStringLiteral("Download success!")});
  EXPECT_EQ(FFrame->Device().ToneSelect(), 3);
  EXPECT_EQ(FFrame->Device().Language(), 0);
  FSim->WithStation([](TSimStation& s) {
    EXPECT_EQ(s.ToneSelect, 3);
    EXPECT_EQ(s.Language, 0);
    return 0;
  });
}

// A value the station would shift every later field with is refused before anything is sent.
TEST_F(WorkFrameTest, AdvancedDownloadRefusesAWrongWidth) {
  Find<QLineEdit>("Edit_UnlockCode1")->setText(QStringLiteral("12345"));
  Run([&] { FFrame->Btn_AdvParameterDownloadClick(); });

  EXPECT_EQ(BoxTexts(TKind::Error),
            QStringList{QStringLiteral("Unlock Code 1 must be 4 characters!")});
  EXPECT_TRUE(Frames(0x40).empty());
  ExpectCleanedUp();
}

TEST_F(WorkFrameTest, UploadButtonOnlyOnThePagesItFills) {
  auto* pager = FFrame->WorkPage();
  const QStringList names = {"Page_Info",      "Page_Param", "Page_AdvParam", "Page_Access",
                             "Page_RoomTable", "Page_Debug", "Page_Trace"};
  for (int i = 0; i < pager->count(); ++i) {
    EXPECT_EQ(pager->widget(i)->objectName(), names[i]);
  }
  for (const int page : {3, 0, 5, 1, 6, 4, 2}) {
    pager->setCurrentIndex(page);
    EXPECT_EQ(Find<QPushButton>("Btn_Upload")->isHidden(), page == 3 || page >= 5) << page;
  }
}

// Tags reach the device object only through their download or Clear Tags, never by Save.
TEST_F(WorkFrameTest, TypedTagsWaitForTheirDownload) {
  Find<QLineEdit>("Edit_ProjectName")->setText(QStringLiteral("Typed"));
  FFrame->Btn_ParameterDownloadClick();
  EXPECT_TRUE(FFrame->Device().ProjectName().isEmpty());
  FFrame->Btn_DownloadTagsClick();
  EXPECT_EQ(FFrame->Device().ProjectName(), QStringLiteral("Typed"));
  FFrame->Btn_ClearTagsClick();
  EXPECT_TRUE(FFrame->Device().ProjectName().isEmpty());
  EXPECT_TRUE(Text("Edit_ProjectName").isEmpty());
}

TEST_F(WorkFrameTest, LanguageSwitchKeepsChoicesAndRedrawsIdentity) {
  Ship({QStringLiteral("DEU")});
  Find<QComboBox>("CB_MonUnlock")->setCurrentIndex(3);
  ASSERT_EQ(Text("Label_Model"), QStringLiteral("VKD27S"));
  FForm->SwitchLanguage(QStringLiteral("DEU"));

  EXPECT_EQ(FForm->windowTitle(),
            QStringLiteral("VKD27-Config - ") +
                ShippedText(QStringLiteral("DEU"), QStringLiteral("APP_UnNamed")));
  EXPECT_EQ(Index("CB_MonUnlock"), 3);
  EXPECT_EQ(Find<QComboBox>("CB_MonUnlock")->currentText(),
            ShippedText(QStringLiteral("DEU"), QStringLiteral("Label_EnableAndCloseIn5s")));
  EXPECT_EQ(Text("Label_Model"), QStringLiteral("VKD27S"));
  EXPECT_EQ(Text("Label_AccessControl"),
            ShippedText(QStringLiteral("DEU"), QStringLiteral("APP_Support")));
  EXPECT_EQ(FFrame->WorkPage()->tabText(4),
            ShippedText(QStringLiteral("DEU"), QStringLiteral("Page_RoomTable")));
  EXPECT_EQ(RoomTable()->FieldByName(QStringLiteral("GatewayID"))->DisplayLabel(),
            ShippedText(QStringLiteral("DEU"), QStringLiteral("Field_Query_NameListGatewayID")));

  // The file dialogs speak the language too, titles and filters.
  FFrame->LoadFromFile();
  AskSaveCardFile();
  ASSERT_EQ(FBoxes.Shown.size(), 2);
  const auto german = [](const char* key) {
    return ShippedText(QStringLiteral("DEU"), QLatin1String(key));
  };
  EXPECT_EQ(FBoxes.Shown[0].Title, german("Title_Open"));
  EXPECT_EQ(FBoxes.Shown[0].Filter,
            german("APP_DeviceFile") + " (*.ddx);;" + german("APP_AllFiles") + " (*)");
  EXPECT_EQ(FBoxes.Shown[1].Title, german("Title_Save"));
  EXPECT_TRUE(FBoxes.Shown[1].Filter.startsWith(german("APP_AccessCardFile") + " (*.acd)"));
}

// "CusLabel.ini" renames the texts the station reports, whatever their letter case.
class CusLabelTest : public WorkFrameTest {
 protected:
  void PrepareFolder() override {
    QFile file(AppFile(QStringLiteral("CusLabel.ini")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("vkd27s=Door station A\r\nV2.05=Release 5\r\nV2.05=Ignored\r\n");
  }
};

TEST_F(CusLabelTest, MapsListedTextsAndKeepsOthers) {
  EXPECT_EQ(Text("Label_Model"), QStringLiteral("Door station A"));
  EXPECT_EQ(Text("Label_SoftVer"), QStringLiteral("Release 5"));
  EXPECT_EQ(Text("Label_HDVer"), QStringLiteral("VKD27S-HW1.2"));
}
