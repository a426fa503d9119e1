/*
 * Drives the work frame's device file handling through its own widgets and menu actions, with the
 * simulated door station supplying uploaded data. Before each action, the tests queue the file
 * names and answers the dialogs will return in FBoxes. They then read back the page editors, the
 * grid, the window title and the boxes shown. Files are also written and read directly with
 * TDevice_VKD27S, so what reached the disk can be checked apart from the window.
 */
#include <QAction>
#include <QDir>
#include <QFile>
#include <QPushButton>

#include "WorkFrameFixture.h"
#include "device/Device_VKD27S.h"
#include "gui/ApplicationTitle.h"
#include "lang/LanguageStr.h"

namespace {

using TKind = TScriptedBoxes::TKind;

}  // namespace

class DeviceFileTest : public WorkFrameTest {
 protected:
  // Names may hold a subfolder, as "a/one.ddx" does, and the folder must already exist for a save
  // to land there.
  QString DeviceFile(const char* name) const { return FFolder.filePath(QLatin1String(name)); }

  // The action is looked up on FForm by object name, such as "MM_File_New", so it must exist under
  // that exact name.
  void Trigger(const char* action) {
    Run([&] { FForm->findChild<QAction*>(QLatin1String(action))->trigger(); });
  }

  // Every editor value a device file carries, as one list.
  QStringList PageValues() const {
    // Fifteen values in a fixed order: spin values and combo indices as decimal text, then the two
    // name fields. Comparing two such lists checks all of them in one assertion.
    return {QString::number(Spin("Edit_MonTime")),
            QString::number(Spin("Edit_WaitTime")),
            QString::number(Spin("Edit_TalkTime")),
            QString::number(Spin("Edit_UnlockTime")),
            QString::number(Index("CB_MonSpeak")),
            QString::number(Index("CB_MonUnlock")),
            QString::number(Index("CB_UnlockRelay")),
            QString::number(Index("CB_DoorplateMode")),
            QString::number(Spin("Edit_ToneVolume")),
            QString::number(Index("CB_DateMode")),
            QString::number(Index("CB_TimeMode")),
            QString::number(Index("CB_QX_DCC")),
            QString::number(Index("CB_WorkingMode")),
            Text("Edit_ProjectName"),
            Text("Edit_DeviceName")};
  }
};

TEST_F(DeviceFileTest, SaveThenOpenGivesBackEveryValue) {
  // Seeds the names and two room rows that the upload below brings into the page and the grid.
  FSim->WithStation([this](TSimStation& s) {
    s.ProjectName = "Tower B";
    s.DeviceName = "Gate 2";
    s.RoomTable = {{1, Entry(12, QStringLiteral("101"), QStringLiteral("Smith"), 2, 7)},
                   {2, Entry(3, QStringLiteral("102"), QStringLiteral("Jones"))}};
    return 0;
  });
  FFrame->Btn_UploadClick();
  // Editing after the upload gives values that a new device cannot have, so the reload below has
  // something to prove.
  Find<QSpinBox>("Edit_MonTime")->setValue(77);
  Find<QComboBox>("CB_WorkingMode")->setCurrentIndex(3);
  Find<QComboBox>("CB_DateMode")->setCurrentIndex(1);
  const QStringList saved = PageValues();
  const QStringList rows = GridRows();
  const QString file = DeviceFile("station.ddx");
  // The save dialog takes its file name from this queue, and the load below needs it queued again.
  FBoxes.FileNames = {file};
  FFrame->SaveAs();
  EXPECT_FALSE(FFrame->DataChanged());
  // The "[*]" is Qt's placeholder for the modified mark in a window title.
  EXPECT_EQ(FForm->windowTitle(), MakeApplicationTitle(file) + QStringLiteral("[*]"));

  // New must change the page and empty the grid, otherwise restoring them would show nothing.
  FFrame->NewDevice();
  ASSERT_NE(PageValues(), saved);
  ASSERT_TRUE(GridRows().isEmpty());
  FBoxes.FileNames = {file};
  FFrame->LoadFromFile();

  EXPECT_EQ(PageValues(), saved);
  EXPECT_EQ(GridRows(), rows);
  EXPECT_FALSE(FFrame->DataChanged());
  EXPECT_EQ(ApplicationTitle(), MakeApplicationTitle(file));
  // Loading a file the frame wrote itself must raise no error box.
  EXPECT_TRUE(BoxTexts(TKind::Error).isEmpty());
}

TEST_F(DeviceFileTest, NamelessGridRowsAreNeitherSavedNorDropped) {
  auto* table = RoomTable();
  // Each row's address follows the row count, so every row gets a distinct one and only the middle
  // row has no name.
  for (const char* name : {"Smith", "", "Jones"}) {
    FFrame->findChild<QPushButton*>(QStringLiteral("Btn_RT_Insert"))->click();
    table->FieldByName(QStringLiteral("RoomAddr"))->SetAsInteger(table->RowCount());
    table->FieldByName(QStringLiteral("UserName"))->SetAsString(QLatin1String(name));
  }
  FBoxes.FileNames = {DeviceFile("rows.ddx")};
  FFrame->Save();  // no file yet: asks for one

  // The saved name list keeps only the named rows, with Jones second. The grid still shows all
  // three.
  ASSERT_EQ(FFrame->Device().NameList().size(), 2u);
  EXPECT_EQ(FFrame->Device().NameList()[1]->OwnerName(), QStringLiteral("Jones"));
  EXPECT_EQ(GridRows().size(), 3);
}

// Save As over an existing file asks first; No leaves the file and the title as they were.
TEST_F(DeviceFileTest, SaveAsAsksBeforeReplacingAFile) {
  const QString file = DeviceFile("existing.ddx");
  // Both answers run against the same file. Each pass first rewrites "old", so the content
  // afterwards shows whether that pass replaced it.
  for (const TConfirmResult answer : {TConfirmResult::No, TConfirmResult::Yes}) {
    {
      QFile old(file);
      ASSERT_TRUE(old.open(QIODevice::WriteOnly));
      old.write("old");
    }
    // A different value on each pass keeps DataChanged true before every Save As.
    Find<QSpinBox>("Edit_TalkTime")->setValue(answer == TConfirmResult::Yes ? 123 : 124);
    // Cleared so that BoxTexts sees only this pass's question.
    FBoxes.Shown.clear();
    FBoxes.FileNames = {file};
    FBoxes.Answers = {answer};
    Run([&] { FFrame->SaveAs(); });

    const QStringList asked = BoxTexts(TKind::YesNo);
    ASSERT_EQ(asked.size(), 1);
    EXPECT_TRUE(asked[0].contains(file)) << asked[0].toStdString();
    QFile saved(file);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    // The old content and the changed flag both survive only when the answer is No.
    EXPECT_EQ(saved.readAll() == "old", answer == TConfirmResult::No);
    EXPECT_EQ(FFrame->DataChanged(), answer == TConfirmResult::No);
  }
}

// The question before New, Open and closing: No drops the changes, Yes saves them, and a
// cancelled save dialog stops the action.
struct TQueryCase {
  // Used as the instance name and by PrintTo.
  const char* Name;
  // A QAction object name, or "close" for closing the form itself.
  const char* Action;
  TConfirmResult Answer;
  // False makes the save dialog return an empty name, which counts as cancelling it.
  bool ChooseFile;
  bool Saved;
  // Whether New, Open or closing went ahead after the question.
  bool ActionRan;
};

// Lets gtest print a case by its name.
void PrintTo(const TQueryCase& c, std::ostream* os) {
  *os << c.Name;
}

class UnsavedChangesTest : public DeviceFileTest,
                           public ::testing::WithParamInterface<TQueryCase> {};

TEST_P(UnsavedChangesTest, AsksBeforeDroppingChanges) {
  const TQueryCase& c = GetParam();
  const QString file = DeviceFile("asked.ddx");
  // Any edit sets DataChanged, and this is the value the saved file must hold.
  Find<QSpinBox>("Edit_TalkTime")->setValue(222);
  ASSERT_TRUE(FFrame->DataChanged());
  FBoxes.Answers = {c.Answer};
  FBoxes.FileNames = {c.ChooseFile ? file : QString()};
  if (QString(c.Action) == QLatin1String("close")) {
    // close() returns false when the form ignores the close event.
    const bool closed = FForm->close();
    EXPECT_EQ(closed, c.ActionRan);
  } else {
    Trigger(c.Action);
  }

  // Every case asks exactly this one question, whatever the answer.
  ASSERT_EQ(BoxTexts(TKind::YesNoCancel),
            QStringList{QStringLiteral("The device data has changed,Do you want save?")});
  EXPECT_EQ(QFile::exists(file), c.Saved);
  if (c.Saved) {
    TDevice_VKD27S saved;
    saved.LoadFromFile(file);
    EXPECT_EQ(saved.TalkTime(), 222);
  }
  if (QString(c.Action) == QLatin1String("MM_File_New")) {
    // A New that ran shows the new device's 90, while a stopped one leaves the edit in place.
    EXPECT_EQ(Spin("Edit_TalkTime"), c.ActionRan ? 90 : 222);
  }
  if (QString(c.Action) == QLatin1String("MM_File_Open")) {
    // Open shows its file dialog only when it goes ahead.
    EXPECT_EQ(BoxTexts(TKind::OpenFile).size(), c.ActionRan ? 1 : 0);
  }
}

// For example, NewSaveCancelled answers Yes but chooses no file, so nothing is saved and New
// leaves the page alone.
INSTANTIATE_TEST_SUITE_P(
    Actions, UnsavedChangesTest,
    ::testing::Values(
        TQueryCase{"NewNo", "MM_File_New", TConfirmResult::No, false, false, true},
        TQueryCase{"NewYes", "MM_File_New", TConfirmResult::Yes, true, true, true},
        TQueryCase{"NewSaveCancelled", "MM_File_New", TConfirmResult::Yes, false, false, false},
        TQueryCase{"OpenYes", "MM_File_Open", TConfirmResult::Yes, true, true, true},
        TQueryCase{"OpenSaveCancelled", "MM_File_Open", TConfirmResult::Yes, false, false, false},
        TQueryCase{"OpenCancel", "MM_File_Open", TConfirmResult::Cancel, false, false, false},
        TQueryCase{"CloseNo", "close", TConfirmResult::No, false, false, true},
        TQueryCase{"CloseSaveCancelled", "close", TConfirmResult::Yes, false, false, false}),
    [](const auto& info) { return std::string(info.param.Name); });

// A room table row the grid refuses (address 0 or above 128) is still kept unless the user
// removes it: the grid shows the others, the user is asked once, and saving keeps every row,
// the refused ones after those shown.
TEST_F(DeviceFileTest, RowsTheGridRefusesAreReportedAndKept) {
  TDevice_VKD27S source;
  TNameList rows;
  // Addresses 0 and 200 are the rows the grid refuses.
  const std::pair<int, const char*> table[] = {
      {5, "Adams"}, {0, "Baker"}, {7, "Clark"}, {200, "Dunn"}, {9, "Evans"}};
  for (const auto& [addr, name] : table) {
    auto item = std::make_unique<TNameListItem>();
    item->SetRoomAddr(addr);
    item->SetOwnerName(QLatin1String(name));
    rows.push_back(std::move(item));
  }
  source.SetNameList(rows);
  const QString file = DeviceFile("refused.ddx");
  // Written directly by the device class, so the file holds rows the grid would not accept.
  source.SaveToFile(file);

  FBoxes.FileNames = {file};
  // No keeps the refused rows in the device.
  FBoxes.Answers = {TConfirmResult::No};
  FFrame->LoadFromFile();
  const QStringList notices = BoxTexts(TKind::YesNo);
  ASSERT_EQ(notices.size(), 1);
  EXPECT_TRUE(notices[0].contains(QStringLiteral("Baker")));
  EXPECT_TRUE(notices[0].contains(QStringLiteral("Dunn")));
  EXPECT_EQ(GridRows(), (QStringList{"5||Adams|0|0", "7||Clark|0|0", "9||Evans|0|0"}));

  FFrame->Save();
  TDevice_VKD27S reloaded;
  reloaded.LoadFromFile(file);
  QStringList names;
  for (const auto& item : reloaded.NameList()) {
    names << QStringLiteral("%1 %2").arg(item->RoomAddr()).arg(item->OwnerName());
  }
  // Shown rows come first in grid order, then the refused rows in their file order.
  EXPECT_EQ(names, (QStringList{"5 Adams", "7 Clark", "9 Evans", "0 Baker", "200 Dunn"}));
}

TEST_F(DeviceFileTest, OpenAndSaveDialogsStartInTheFolderLastUsed) {
  ASSERT_TRUE(QDir(FFolder.path()).mkpath(QStringLiteral("a")));
  ASSERT_TRUE(QDir(FFolder.path()).mkpath(QStringLiteral("b")));
  const QString inA = DeviceFile("a/one.ddx");
  const QString inB = DeviceFile("b/two.ddx");
  // Three names for two Save As and one Open. The fourth Save As finds none left and is cancelled.
  FBoxes.FileNames = {inA, inB, inA};
  FFrame->SaveAs();
  FFrame->SaveAs();
  FFrame->LoadFromFile();
  Run([&] { FFrame->SaveAs(); });  // cancelled

  QStringList proposed;
  for (const auto& shown : FBoxes.Shown) {
    proposed << shown.Text;
  }
  ASSERT_EQ(proposed.size(), 4);
  // The first proposal is not checked. Each later dialog proposes the folder of the file used just
  // before it.
  EXPECT_EQ(proposed.mid(1), (QStringList{FFolder.filePath(QStringLiteral("a")),
                                          FFolder.filePath(QStringLiteral("b")),
                                          FFolder.filePath(QStringLiteral("a"))}));
}

// A file with values the station does not take says so when opened; a choice the pages
// cannot show is refused at the download, before anything is sent.
TEST_F(DeviceFileTest, ValuesOutsideTheStationsLimitsAreNamedAndNeverSent) {
  TDevice_VKD27S source;
  source.SetMonTime(-1);
  source.SetMonUnLock(7);
  // Two hundred characters, where the block name takes at most 20.
  source.SetDeviceName(QString(200, QLatin1Char('B')));
  const QString file = DeviceFile("limits.ddx");
  source.SaveToFile(file);
  FBoxes.FileNames = {file};
  FFrame->LoadFromFile();
  const QStringList opened = BoxTexts(TKind::Error);
  ASSERT_EQ(opened.size(), 1);
  EXPECT_TRUE(opened[0].startsWith(LangText("APP_FileValuesOutsideLimits")));
  EXPECT_TRUE(
      opened[0].endsWith(QStringLiteral("\nBlock Name: 200 characters, at most 20\n"
                                        "Monitor Timing: -1 is outside 6 to 600\n"
                                        "Mon Unlock: 7 is outside 0 to 3")))
      << opened[0].toStdString();

  FBoxes.Shown.clear();
  // Cleared so that Frames sees only what this download sends.
  FSim->ClearHistory();
  Run([&] { FFrame->Btn_ParameterDownloadClick(); });
  // The page's own entry check meets the monitor time first; one box, nothing sent.
  const QStringList refused = BoxTexts(TKind::Error);
  ASSERT_EQ(refused.size(), 1);
  EXPECT_TRUE(refused[0].contains(QStringLiteral("Monitor Timing"))) << refused[0].toStdString();
  EXPECT_TRUE(Frames(0x30).empty());
}
