/*
 * Drives the main window through its menus, dialogs, close path, help opener and geometry, then
 * checks the results in captions, the settings file and the scripted message boxes. Each test lays
 * out language files and a config in the fixture's folder, and Start() then loads the settings and
 * builds a TMainForm, in that order. Menu actions and menus are found by object name, so renaming
 * one in the form breaks these lookups. Modal dialogs are driven through OnNextDialog, which must
 * be armed before the action that opens them. Plain message boxes take their answers from FBoxes
 * and are recorded in FBoxes.Shown.
 */
#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QSplashScreen>
#include <QTabWidget>
#include <QTimer>
#include <QtTest/QTest>
#include <memory>

#include "AppFixture.h"
#include "app/CommSettingForm.h"
#include "app/MainForm.h"
#include "app/Program.h"
#include "app/SplashForm.h"
#include "app/StatusPanel.h"
#include "app/WindowGeometry.h"
#include "lang/LanguageStr.h"
#include "ui/DefDeviceWorkFrame.h"

namespace {

// Runs action on the next modal dialog of type T once it is up.
template <class T>
void OnNextDialog(std::function<void(T*)> action) {
  // Polls every 20 ms from the event loop, and re-arms itself while the active modal widget is not
  // yet a T. There is no retry limit, so a dialog that never opens keeps the poll going.
  QTimer::singleShot(20, [action] {
    if (auto* dialog = qobject_cast<T*>(QApplication::activeModalWidget())) {
      action(dialog);
    } else {
      OnNextDialog<T>(action);
    }
  });
}

}  // namespace

class MainFormTest : public TAppFolderTest {
 protected:
  // StartUpSettings gets an empty string and runs before the form is built, so the form sees the
  // config and language files the test wrote beforehand.
  std::unique_ptr<TMainForm> Start() {
    StartUpSettings(QString());
    return std::make_unique<TMainForm>();
  }

  // Searches the form's descendants for an action by object name; findChild yields null when the
  // name is absent.
  static QAction* Item(const TMainForm& form, const char* name) {
    return form.findChild<QAction*>(QLatin1String(name));
  }
};

// Only SKY and DEU are shipped and the stored language is SKY, so Slovak is the checked item,
// German is offered and the unshipped French is hidden. The title joins the application title and
// the unnamed-document text, and ends with Qt's [*] modified marker.
TEST_F(MainFormTest, StoredSlovakIsMarkedAndMissingLanguagesAreHidden) {
  Ship({QStringLiteral("SKY"), QStringLiteral("DEU")});
  WriteConfig("<Root><ComPort PortNum=\"1\"/><Language Language=\"SKY\"/></Root>");
  const auto form = Start();
  EXPECT_TRUE(Item(*form, "MM_Setting_Language_Slovak")->isChecked());
  EXPECT_FALSE(Item(*form, "MM_Setting_Language_English")->isChecked());
  EXPECT_TRUE(Item(*form, "MM_Setting_Language_German")->isVisible());
  EXPECT_FALSE(Item(*form, "MM_Setting_Language_French")->isVisible());
  EXPECT_EQ(form->windowTitle(), ShippedText("SKY", "ApplicationTitle") + " - " +
                                     ShippedText("SKY", "APP_UnNamed") + "[*]");
}

TEST_F(MainFormTest, SwitchingLanguageRetextsEveryCaptionAndRewritesTheSettings) {
  Ship({QStringLiteral("DEU")});
  const auto form = Start();
  Item(*form, "MM_Setting_Language_German")->trigger();

  // Each pair is an action's object name and the language key its text must come from after the
  // switch; the German item then reads its own name in German.
  const char* const actions[][2] = {
      {"MM_File_New", "Label_MM_File_New"},
      {"MM_File_Open", "Label_MM_File_Open"},
      {"MM_File_Save", "Label_MM_File_Save"},
      {"MM_File_SaveAs", "Label_MM_File_SaveAs"},
      {"MM_File_Exit", "Label_MM_File_Exit"},
      {"MM_Setting_Com", "Label_MM_Setting_Com"},
      {"MM_Help_Content", "Label_MM_Help_Content"},
      {"MM_Help_ViewLog", "Label_MM_Help_ViewLog"},
      {"MM_Setting_Language_German", "Language_German"},
  };
  for (const auto& [name, key] : actions) {
    EXPECT_EQ(Item(*form, name)->text(), ShippedText("DEU", key)) << name;
  }
  const char* const menus[][2] = {{"MM_File", "Label_MM_File"},
                                  {"MM_Setting", "Label_MM_Setting"},
                                  {"MM_Help", "Label_MM_Help"},
                                  {"MM_Setting_Language", "Label_MM_Setting_Language"}};
  for (const auto& [name, key] : menus) {
    EXPECT_EQ(form->findChild<QMenu*>(QLatin1String(name))->title(), ShippedText("DEU", key))
        << name;
  }
  // Only the first tab's caption is compared.
  const auto* pages = form->findChild<QTabWidget*>(QStringLiteral("WorkPage"));
  EXPECT_EQ(pages->tabText(0), ShippedText("DEU", "Label_PageInfo"));
  EXPECT_TRUE(Item(*form, "MM_Setting_Language_German")->isChecked());
  // The switch reaches the config at once, stored as DEU.
  EXPECT_TRUE(ReadConfig().contains("<Language Language=\"DEU\"/>"));

  // Dialogs made after the switch speak the new language.
  TCommSettingForm dialog(form.get());
  EXPECT_EQ(dialog.windowTitle(), ShippedText("DEU", "Title_ComSetting"));
  EXPECT_EQ(dialog.Btn_Cancel()->text(), ShippedText("DEU", "Btn_Cancel"));
}

// An empty or binary language file would leave every caption empty, the language menu too.
TEST_F(MainFormTest, DamagedLanguageFileIsRefusedAndEnglishKeepsTheMenuUsable) {
  Ship({QStringLiteral("DEU")});
  // FRA is an empty file and ITA is a short binary blob. The explicit length of 11 keeps its zero
  // bytes inside the QByteArray.
  const std::pair<const char*, QByteArray> damaged[] = {
      {"Language.FRA", QByteArray()},
      {"Language.ITA", QByteArray("\x7F"
                                  "ELF\0\0\x01=\xFF\n",
                                  11)}};
  for (const auto& [name, bytes] : damaged) {
    QFile file(AppFile(QLatin1String(name)));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
  }
  // The stored language is the damaged FRA, so start-up has to fall back instead of loading it.
  WriteConfig("<Root><ComPort PortNum=\"1\"/><Language Language=\"FRA\"/></Root>");
  const QStringList errors = StartUpSettings(QString());
  // Exactly one start-up error is expected, and it names the FRA file with native separators. ITA
  // raises none until it is chosen from the menu.
  ASSERT_EQ(errors.size(), 1);
  EXPECT_TRUE(errors[0].contains(QDir::toNativeSeparators(AppFile("Language.FRA"))))
      << errors[0].toStdString();
  const auto form = std::make_unique<TMainForm>();
  const auto* menu = form->findChild<QMenu*>(QStringLiteral("MM_Setting_Language"));
  EXPECT_EQ(menu->title(), ShippedText("ENU", "Label_MM_Setting_Language"));

  Item(*form, "MM_Setting_Language_Italian")->trigger();
  // Choosing the damaged ITA shows a box that names the file and keeps English. The sound DEU file
  // is still taken afterwards.
  ASSERT_FALSE(FBoxes.Shown.isEmpty());
  EXPECT_TRUE(FBoxes.Shown.last().Text.contains("Language.ITA"))
      << FBoxes.Shown.last().Text.toStdString();
  EXPECT_EQ(menu->title(), ShippedText("ENU", "Label_MM_Setting_Language"));

  Item(*form, "MM_Setting_Language_German")->trigger();
  EXPECT_EQ(menu->title(), ShippedText("DEU", "Label_MM_Setting_Language"));
}

TEST_F(MainFormTest, ComSettingOkStoresThePortAndCancelWritesNothing) {
  const auto form = Start();
  // The test expects combo index 4 to be stored as port 5 once OK is clicked.
  OnNextDialog<TCommSettingForm>([](TCommSettingForm* dialog) {
    dialog->Edit_ComPort()->setCurrentIndex(4);
    QTest::mouseClick(dialog->Btn_OK(), Qt::LeftButton);
  });
  Item(*form, "MM_Setting_Com")->trigger();
  EXPECT_TRUE(ReadConfig().contains("PortNum=\"5\" BaudRate=\"9615\""));

  // Deleting the config means any write by the cancelled dialog would show up as a recreated file.
  QFile::remove(AppFile("Config.xml"));
  OnNextDialog<TCommSettingForm>([](TCommSettingForm* dialog) {
    dialog->Edit_ComPort()->setCurrentIndex(7);
    QTest::mouseClick(dialog->Btn_Cancel(), Qt::LeftButton);
  });
  Item(*form, "MM_Setting_Com")->trigger();
  EXPECT_FALSE(QFileInfo::exists(AppFile("Config.xml")));
  // The port keeps the value OK stored, even though index 7 was picked before Cancel.
  EXPECT_EQ(ComPortNum(), 5);
}

// One close attempt: the answer to the save question, whether the save dialog returns a file name,
// and whether close() should succeed.
struct TCloseCase {
  const char* Name;
  TConfirmResult Answer;  // to "save the changed device data?"
  bool ChooseFile;        // a file is chosen in the save dialog
  bool Closes;
};

TEST_F(MainFormTest, ClosingWithChangedDataAsksAndCancelKeepsTheProgramRunning) {
  const TCloseCase cases[] = {
      {"no: closes without saving", TConfirmResult::No, false, true},
      {"yes, save dialog cancelled: stays open", TConfirmResult::Yes, false, false},
      {"yes, file chosen: saves and closes", TConfirmResult::Yes, true, true},
      {"cancel (or Escape): stays open", TConfirmResult::Cancel, false, false},
  };
  // Each case builds a fresh form, so no thread or timer carries over from the previous case.
  for (const TCloseCase& c : cases) {
    SCOPED_TRACE(c.Name);
    // Points the link at a path that does not exist in the test folder.
    SetComDevicePath(AppFile(QStringLiteral("no-such-tty")));
    const auto form = Start();
    // Called directly, as an activation would, so the link thread and RS485MonTimer exist for the
    // checks after close().
    form->FormActivate();
    // Typing a project name marks the device data as changed, and that is what makes close() ask.
    form->findChild<QLineEdit*>(QStringLiteral("Edit_ProjectName"))->setText("Block A");
    ASSERT_TRUE(form->DefDeviceWorkFrame()->DataChanged());
    const QString file = AppFile(QStringLiteral("saved.ddx"));
    QFile::remove(file);
    FBoxes.Shown.clear();
    // One scripted answer for the question and one name for the save dialog; an empty name stands
    // for a cancelled save dialog.
    FBoxes.Answers = {c.Answer};
    FBoxes.FileNames = {c.ChooseFile ? file : QString()};

    EXPECT_EQ(form->close(), c.Closes);
    ASSERT_FALSE(FBoxes.Shown.isEmpty());
    EXPECT_EQ(FBoxes.Shown[0].Text, LangText("APP_ConfirmFileSave"));
    EXPECT_EQ(FBoxes.Shown[0].Kind, TScriptedBoxes::TKind::YesNoCancel);
    // A close that goes through clears the thread pointer and stops the monitor timer. A refused
    // close leaves both running.
    EXPECT_EQ(form->CommThread() != nullptr, !c.Closes);
    EXPECT_EQ(form->findChild<QTimer*>(QStringLiteral("RS485MonTimer"))->isActive(), !c.Closes);
    EXPECT_EQ(QFileInfo::exists(file), c.ChooseFile);
  }
}

TEST_F(MainFormTest, ShowingTheWindowStartsTheLinkOnceItIsActive) {
  SetComDevicePath(AppFile(QStringLiteral("no-such-tty")));
  const auto form = Start();
  form->show();
  form->activateWindow();
  // The thread is polled for up to 2 s after the window is shown and activated.
  ASSERT_TRUE(QTest::qWaitFor([&] { return form->CommThread() != nullptr; }, 2000));
  const TRS485CommThread* thread = form->CommThread();
  EXPECT_TRUE(form->findChild<QTimer*>(QStringLiteral("RS485MonTimer"))->isActive());
  form->FormActivate();  // a later activation changes nothing
  EXPECT_EQ(form->CommThread(), thread);
}

TEST_F(MainFormTest, SplashStaysThreeSecondsWithoutHoldingUpTheWindow) {
  const auto splash = std::make_unique<TSplashForm>();
  // Timing runs from show(). The window must be visible at once and the splash still up 100 ms
  // later. The splash must be gone within 4 s but not before 2.5 s, which leaves 0.5 s of slack
  // below three seconds.
  ASSERT_TRUE(splash->SplashScreen()->isVisible());  // shown also without Splash.png
  StartUpSettings(QString());
  TMainForm form(splash.get());
  QElapsedTimer shown;
  shown.start();
  form.show();
  EXPECT_TRUE(form.isVisible());
  QTest::qWait(100);
  EXPECT_TRUE(splash->SplashScreen()->isVisible());
  ASSERT_TRUE(QTest::qWaitFor([&] { return !splash->SplashScreen()->isVisible(); }, 4000));
  EXPECT_GE(shown.elapsed(), 2500);
}

struct THelpCase {
  const char* Language;
  const char* Opened;
};

// Parameterized by the language switched to and the guide name the error box must end with.
class HelpDocumentTest : public MainFormTest, public ::testing::WithParamInterface<THelpCase> {};

// Help > Content opens the guide of the current language, the English one where that
// language has none. With no program on the search path to open it, the error box names
// the document it tried.
TEST_P(HelpDocumentTest, OpensTheGuideOfTheCurrentLanguage) {
  // The English and the German guide lie beside the program.
  for (const char* name : {"QXConfig_VKD27.pdf", "QXConfig_VKD27_DEU.pdf"}) {
    // A PDF header is enough content, since no opener is ever found to read it.
    QFile file(AppFile(QLatin1String(name)));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("%PDF-1.4\n");
  }
  const QString language = QLatin1String(GetParam().Language);
  Ship({language});
  const auto form = Start();
  form->SwitchLanguage(language);
  // PATH is narrowed to the test folder, which holds no opener, and restored right after the
  // trigger.
  const QByteArray path = qgetenv("PATH");
  qputenv("PATH", FFolder.path().toLocal8Bit());
  Item(*form, "MM_Help_Content")->trigger();
  qputenv("PATH", path);

  ASSERT_EQ(FBoxes.Shown.size(), 1);
  EXPECT_EQ(FBoxes.Shown[0].Kind, TScriptedBoxes::TKind::Error);
  EXPECT_TRUE(FBoxes.Shown[0].Text.startsWith(LangText("APP_NoHelpViewer")));
  EXPECT_TRUE(FBoxes.Shown[0].Text.endsWith(AppFile(QLatin1String(GetParam().Opened))))
      << FBoxes.Shown[0].Text.toStdString();
}

// RUS has no guide of its own, so it falls back to the English one, as ENU does.
INSTANTIATE_TEST_SUITE_P(Languages, HelpDocumentTest,
                         ::testing::Values(THelpCase{"DEU", "QXConfig_VKD27_DEU.pdf"},
                                           THelpCase{"RUS", "QXConfig_VKD27.pdf"},
                                           THelpCase{"ENU", "QXConfig_VKD27.pdf"}),
                         [](const auto& info) { return std::string(info.param.Language); });

// A help document that the desktop cannot open (its opener fails, saying so only on its
// error output) is reported as when no opener is installed.
TEST_F(MainFormTest, HelpThatTheOpenerFailsOnIsReported) {
  const QString document = AppFile(QStringLiteral("QXConfig_VKD27.pdf"));
  QFile file(document);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("%PDF-1.4\n");
  file.close();
  // A fake xdg-open shell script prints a complaint to stderr and exits with 3; the owner gets
  // read and execute rights only.
  QFile opener(AppFile(QStringLiteral("xdg-open")));
  ASSERT_TRUE(opener.open(QIODevice::WriteOnly));
  opener.write("#!/bin/sh\necho 'xdg-open: no method available for opening' >&2\nexit 3\n");
  opener.close();
  opener.setPermissions(QFile::ReadOwner | QFile::ExeOwner);
  const auto form = Start();
  const QByteArray path = qgetenv("PATH");
  // The test folder comes first on PATH so the fake opener is found, while /usr/bin and /bin stay
  // reachable for the script's shell.
  qputenv("PATH", FFolder.path().toLocal8Bit() + ":/usr/bin:/bin");
  Item(*form, "MM_Help_Content")->trigger();
  qputenv("PATH", path);

  // The box may appear after the trigger returns, so it is awaited for up to 5 s.
  ASSERT_TRUE(QTest::qWaitFor([&] { return !FBoxes.Shown.isEmpty(); }, 5000));
  EXPECT_TRUE(FBoxes.Shown[0].Text.startsWith(LangText("APP_NoHelpViewer")));
  EXPECT_TRUE(FBoxes.Shown[0].Text.contains(document));
}

// Each item of the File menu has an accelerator of its own in every language, and the
// usual keys, shown beside it.
TEST_F(MainFormTest, FileMenuItemsHaveTheirOwnKeys) {
  // All ten languages are shipped and then switched to one by one.
  const QStringList codes = {"ENU", "DEU", "FRA", "ITA", "PTG", "ESP", "TRK", "SKY", "RUS", "CSY"};
  Ship(codes);
  const auto form = Start();
  EXPECT_EQ(Item(*form, "MM_File_New")->shortcut(), QKeySequence(QKeySequence::New));
  EXPECT_EQ(Item(*form, "MM_File_Open")->shortcut(), QKeySequence(QKeySequence::Open));
  EXPECT_EQ(Item(*form, "MM_File_Save")->shortcut(), QKeySequence(QKeySequence::Save));
  // Save As has no standard key compared here; it is checked against a fixed Ctrl+Shift+S.
  EXPECT_EQ(Item(*form, "MM_File_SaveAs")->shortcut(),
            QKeySequence(QStringLiteral("Ctrl+Shift+S")));
  for (const QString& code : codes) {
    SCOPED_TRACE(code.toStdString());
    form->SwitchLanguage(code);
    QStringList keys;
    for (const char* item :
         {"MM_File_New", "MM_File_Open", "MM_File_Save", "MM_File_SaveAs", "MM_File_Exit"}) {
      const QString text = Item(*form, item)->text();
      // QKeySequence::mnemonic takes the character after '&' in the caption, so "&Open" gives
      // Alt+O. Each of the five File items must have one, and none may repeat within a language.
      const QKeySequence key = QKeySequence::mnemonic(text);
      EXPECT_FALSE(key.isEmpty()) << text.toStdString();
      EXPECT_FALSE(keys.contains(key.toString())) << text.toStdString();
      keys << key.toString();
    }
  }
}

// The window can be resized, fits a 1024 x 600 screen, opens at its designed size and comes
// back as the user left it; the settings file does not change for it.
TEST_F(MainFormTest, WindowIsResizableAndComesBackAsLeft) {
  SetComDevicePath(AppFile(QStringLiteral("no-such-tty")));
  // The size the user leaves the window at, which must come back on the next start.
  const QSize left(760, 540);
  {
    const auto form = Start();
    form->show();
    // The designed working area, unless the screen is smaller (the offscreen one is).
    const QSize available = form->screen()->availableSize();
    EXPECT_LE(form->width(), available.width());
    EXPECT_LE(form->height(), available.height());
    // The designed central area of 926 x 608 is checked only on screens larger than 1000 x 720.
    if (available.width() > 1000 && available.height() > 720) {
      EXPECT_EQ(form->centralWidget()->size(), QSize(926, 608));
    }
    // The smallest allowed size, the larger of the layout hint and any set minimum, must fit
    // within 1000 x 540.
    const QSize least = form->minimumSizeHint().expandedTo(form->minimumSize());
    EXPECT_LE(least.width(), 1000);
    EXPECT_LE(least.height(), 540);
    form->resize(left);
    ASSERT_TRUE(QTest::qWaitFor([&] { return form->size() == left; }, 2000));
    // The config is read before closing to show that closing stores no geometry in it.
    const QByteArray config = ReadConfig();
    ASSERT_TRUE(form->close());
    EXPECT_EQ(ReadConfig(), config);
  }
  const auto again = Start();
  again->show();
  EXPECT_EQ(again->size(), left);
  QFile::remove(WindowGeometryFile());  // the next tests' windows open at the first size
}
