/*
 * Drives the work frame's pages through the WorkFrameTest fixture, which gives the frame a form, a
 * simulated station and scripted message boxes and file dialogs. The tests cover how downloads
 * treat empty lists and refused entries, how the controls behave while the station is talked to,
 * and which pages show the Upload button. They also cover when typed tags reach the device object,
 * switching language with the identity texts redrawn, and renaming reported texts through
 * CusLabel.ini. Each test reads the outcome from the widgets, from the device object, from the
 * recorded message boxes or from the simulated station's state.
 */
#include <QFile>
#include <QMenuBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QtTest/QTest>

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
  // The tone combo has no entries yet, so there is no index to send.
  ASSERT_EQ(Find<QComboBox>("CB_ToneSelect")->count(), 0);
  // Resetting the advanced parameters leaves the empty combo at index -1.
  FFrame->Btn_ResetAdvParamsClick();
  EXPECT_EQ(Index("CB_ToneSelect"), -1);
  // Valid unlock codes, so only the empty lists could make this download fail.
  Find<QLineEdit>("Edit_UnlockCode1")->setText(QStringLiteral("1111"));
  Find<QLineEdit>("Edit_UnlockCode2")->setText(QStringLiteral("2222"));
  FFrame->Btn_AdvParameterDownloadClick();

  EXPECT_EQ(BoxTexts(TKind::Info), QStringList{QStringLiteral("Download success!")});
  // The device object keeps the values it already held, 3 and 0, rather than taking an index from
  // the empty lists.
  EXPECT_EQ(FFrame->Device().ToneSelect(), 3);
  EXPECT_EQ(FFrame->Device().Language(), 0);
  // Reads the simulated station's own state, which shows the same values arrived there.
  FSim->WithStation([](TSimStation& s) {
    EXPECT_EQ(s.ToneSelect, 3);
    EXPECT_EQ(s.Language, 0);
    return 0;
  });
}

// An entry the station would not take stops the download before anything is sent: the
// message names the field and what is wrong, the field's page and tab are shown with the
// focus in it, and the user's text stays there to be mended.
struct TEntryCase {
  // Object name of the widget to type into; a spin box is reached through its inner line edit.
  const char* Editor;
  // Text typed in place of the field's contents.
  const char* Typed;
  // The exact error text expected in the message box.
  const char* Message;
  int Tab;  // the Advance page's inner tab, or -1 on the Parameter page
};

// Lets gtest show a failing case as editor=typed instead of raw bytes.
void PrintTo(const TEntryCase& c, std::ostream* os) {
  *os << c.Editor << "=" << c.Typed;
}

class EntryCheckTest : public WorkFrameTest, public ::testing::WithParamInterface<TEntryCase> {};

TEST_P(EntryCheckTest, RefusedEntryIsShownAndKept) {
  const TEntryCase& c = GetParam();
  // Focus is only reported inside an active window, so the focus check at the end needs the form
  // to be active.
  FForm->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(FForm.get()));
  const bool advance = c.Tab >= 0;
  // Good values everywhere else: only the one typed below is wrong.
  Find<QLineEdit>("Edit_UnlockCode1")->setText(QStringLiteral("1234"));
  Find<QLineEdit>("Edit_UnlockCode2")->setText(QStringLiteral("5678"));
  Find<QLineEdit>("Edit_InputMode")->setText(QStringLiteral("00000000"));
  // Starts on page 0 with the inner tab set to the other tab (1 - Tab: 0 becomes 1 and 1 becomes
  // 0), so the expectations below prove that the check itself switched page and tab.
  FFrame->WorkPage()->setCurrentIndex(0);
  if (advance) {
    Find<QTabWidget>("AdvOfficePager1")->setCurrentIndex(1 - c.Tab);
  }
  auto* editor = Find(c.Editor);
  // A spin box is no QLineEdit, so its inner line edit is the one typed into.
  QLineEdit* line = qobject_cast<QLineEdit*>(editor);
  if (line == nullptr) {
    line = editor->findChild<QLineEdit*>();
  }
  // Selecting everything first means the keys replace the field's text instead of adding to it.
  line->selectAll();
  QTest::keyClicks(line, QLatin1String(c.Typed));
  Run([&] {
    Find<QPushButton>(advance ? "Btn_AdvParameterDownload" : "Btn_ParameterDownload")->click();
  });

  EXPECT_EQ(BoxTexts(TKind::Error), QStringList{QString::fromUtf8(c.Message)});
  EXPECT_EQ(line->text(), QLatin1String(c.Typed));
  // The Parameter page has index 1 and the Advance page index 2 in the work pager.
  EXPECT_EQ(FFrame->WorkPage()->currentIndex(), advance ? 2 : 1);
  if (advance) {
    EXPECT_EQ(Find<QTabWidget>("AdvOfficePager1")->currentIndex(), c.Tab);
  }
  EXPECT_TRUE(editor->hasFocus() || line->hasFocus());
  // The simulator recorded neither of these frame codes, so nothing was sent to the station.
  EXPECT_TRUE(Frames(0x30).empty());
  EXPECT_TRUE(Frames(0x40).empty());
}

// Each case is named after its editor. The messages set the ranges: Unlock Timing 1 to 99, Monitor
// Timing 6 to 600, Tone Volume 1 to 15, four digits for each unlock code and eight for Input Mode.
INSTANTIATE_TEST_SUITE_P(
    Entries, EntryCheckTest,
    ::testing::Values(TEntryCase{"Edit_UnlockTime", "999",
                                 "Unlock Timing: \"999\" is not a whole number from 1 to 99.", -1},
                      TEntryCase{"Edit_MonTime", "0",
                                 "Monitor Timing: \"0\" is not a whole number from 6 to 600.", -1},
                      TEntryCase{"Edit_ToneVolume", "16",
                                 "Tone Volume: \"16\" is not a whole number from 1 to 15.", 0},
                      TEntryCase{"Edit_UnlockCode1", "12a9",
                                 "Unlock Code 1: \"12a9\" must be exactly 4 digits (0 to 9).", 1},
                      TEntryCase{"Edit_UnlockCode2", "12345",
                                 "Unlock Code 2: \"12345\" must be exactly 4 digits (0 to 9).", 1},
                      TEntryCase{"Edit_InputMode", "9Z123456",
                                 "Input Mode: \"9Z123456\" must be exactly 8 digits (0 to 9).", 1}),
    [](const auto& info) { return std::string(info.param.Editor); });

// While the station is talked to, the controls that cannot be used look so; afterwards they
// are as before.
TEST_F(WorkFrameTest, ControlsAreDisabledWhileTheStationIsTalkedTo) {
  // A 1 ms timer samples the controls while the exchange runs. It can only fire during
  // Btn_UploadClick if the upload processes events while it waits, and seenBusy shows that it did.
  auto* monTime = Find("Edit_MonTime");
  auto* menu = FForm->menuBar();
  bool seenBusy = false;
  bool usableWhileBusy = false;
  QTimer watch;
  QObject::connect(&watch, &QTimer::timeout, [&] {
    if (ExchangeRunning()) {
      seenBusy = true;
      // Sticky: a single sample with any of these enabled while busy fails the test.
      usableWhileBusy = usableWhileBusy || monTime->isEnabled() || menu->isEnabled() ||
                        Find("Btn_Upload")->isEnabled();
    }
  });
  // Upload becomes enabled once the station is linked, so the exchange can start at once.
  ASSERT_TRUE(WaitFor([&] { return Find("Btn_Upload")->isEnabled(); }));
  watch.start(1);
  FFrame->Btn_UploadClick();
  watch.stop();
  ASSERT_EQ(BoxTexts(TKind::Info), QStringList{QStringLiteral("Upload success!")});
  ASSERT_TRUE(FForm->DeviceLinked());

  EXPECT_TRUE(seenBusy);
  EXPECT_FALSE(usableWhileBusy);
  EXPECT_TRUE(monTime->isEnabled());
  EXPECT_TRUE(menu->isEnabled());
  EXPECT_TRUE(Find("Btn_Upload")->isEnabled());
}

// First pins the page order by object name, then visits the pages out of order, so each result
// cannot come from the page shown before it. Upload stays hidden on Access (3), Debug (5) and
// Trace (6).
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
  // Parameter download does not carry the tag fields; only their own download puts them into the
  // device object.
  Find<QLineEdit>("Edit_ProjectName")->setText(QStringLiteral("Typed"));
  FFrame->Btn_ParameterDownloadClick();
  EXPECT_TRUE(FFrame->Device().ProjectName().isEmpty());
  FFrame->Btn_DownloadTagsClick();
  EXPECT_EQ(FFrame->Device().ProjectName(), QStringLiteral("Typed"));
  // Clear Tags empties both the device object and the editor.
  FFrame->Btn_ClearTagsClick();
  EXPECT_TRUE(FFrame->Device().ProjectName().isEmpty());
  EXPECT_TRUE(Text("Edit_ProjectName").isEmpty());
}

TEST_F(WorkFrameTest, LanguageSwitchKeepsChoicesAndRedrawsIdentity) {
  // Makes the German language file available to the form.
  Ship({QStringLiteral("DEU")});
  // A choice made before the switch, to check that the switch keeps it.
  Find<QComboBox>("CB_MonUnlock")->setCurrentIndex(3);
  ASSERT_EQ(Text("Label_Model"), QStringLiteral("VKD27S"));
  FForm->SwitchLanguage(QStringLiteral("DEU"));

  // "[*]" is Qt's placeholder for the window-modified mark in the title.
  EXPECT_EQ(FForm->windowTitle(),
            QStringLiteral("VKD27-Config - ") +
                ShippedText(QStringLiteral("DEU"), QStringLiteral("APP_UnNamed")) +
                QStringLiteral("[*]"));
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
  // Neither dialog has a scripted file name; each is only recorded in FBoxes.Shown, in order.
  AskSaveCardFile();
  ASSERT_EQ(FBoxes.Shown.size(), 2);
  const auto german = [](const char* key) {
    return ShippedText(QStringLiteral("DEU"), QLatin1String(key));
  };
  EXPECT_EQ(FBoxes.Shown[0].Title, german("Title_Open"));
  EXPECT_EQ(FBoxes.Shown[0].Filter,
            german("APP_DeviceFile") + " (*.ddx);;" + german("APP_AllFiles") + " (*)");
  EXPECT_EQ(FBoxes.Shown[1].Title, german("Title_Save"));
  // Only the start is checked, since further filters may follow the card file filter.
  EXPECT_TRUE(FBoxes.Shown[1].Filter.startsWith(german("APP_AccessCardFile") + " (*.acd)"));
}

// "CusLabel.ini" renames the texts the station reports, whatever their letter case.
class CusLabelTest : public WorkFrameTest {
 protected:
  // Three lines: the key "vkd27s" is lower case while the station reports "VKD27S", and "V2.05"
  // appears twice with different texts.
  void PrepareFolder() override {
    QFile file(AppFile(QStringLiteral("CusLabel.ini")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("vkd27s=Door station A\r\nV2.05=Release 5\r\nV2.05=Ignored\r\n");
  }
};

TEST_F(CusLabelTest, MapsListedTextsAndKeepsOthers) {
  EXPECT_EQ(Text("Label_Model"), QStringLiteral("Door station A"));
  // Of the two "V2.05" lines, the first one's text is used.
  EXPECT_EQ(Text("Label_SoftVer"), QStringLiteral("Release 5"));
  // The hardware version is not listed, so it keeps the text the station reported.
  EXPECT_EQ(Text("Label_HDVer"), QStringLiteral("VKD27S-HW1.2"));
}
