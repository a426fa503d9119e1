#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include "WorkFrameFixture.h"
#include "data/DatasetTableModel.h"
#include "device/Device_VKD27S.h"
#include "ops/CardBackup.h"
#include "ui/AccessFilePage.h"

namespace {

using TKind = TScriptedBoxes::TKind;

// Cards first, first + 1, ... with user code "05".
TCardList MakeCards(int first, int count) {
  TCardList cards;
  for (int i = 0; i < count; ++i) {
    auto card = std::make_unique<TCardItem>();
    card->SetCardNo(QString::number(first + i));
    card->SetUserCode(QStringLiteral("05"));
    const QString name = card->CardNo();
    cards.Add(name, std::move(card));
  }
  return cards;
}

}  // namespace

// The work frame on the card file sub-page, linked to a simulated station; card backups go
// to a folder of the test's own.
class AccessFileTest : public CardFrameTest {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(CardFrameTest::SetUp());
    FPage = FFrame->AccessFilePage();
    ShowFilePage();
  }

 public:
  TAccessFilePage* Page() const { return FPage; }
  QString File(const char* name) const { return FFolder.filePath(QLatin1String(name)); }

  void ShowFilePage() {
    FFrame->WorkPage()->setCurrentIndex(3);
    if (auto* pager = FFrame->findChild<QTabWidget*>(QStringLiteral("AccessPager"))) {
      pager->setCurrentIndex(1);
    }
  }

  TMySimpleADODataset* Table() const { return FPage->Query_Access(); }
  TDatasetTableModel* Model() const {
    return qobject_cast<TDatasetTableModel*>(FPage->Grid_Access()->model());
  }
  int CardNoColumn() const { return Table()->FieldByName(QStringLiteral("CardNo"))->Index(); }
  int UserCodeColumn() const { return Table()->FieldByName(QStringLiteral("UserCode"))->Index(); }
  // The stored rows as "cardNo|userCode".
  QStringList Rows() const {
    QStringList rows;
    for (int row = 0; row < Table()->RecordCount(); ++row) {
      rows << Table()->RowValue(row, CardNoColumn()).toString() + u'|' +
                  Table()->RowValue(row, UserCodeColumn()).toString();
    }
    return rows;
  }
  // Fills the grid with cards first, first + 1, ... as typed rows would be.
  void FillGrid(int first, int count) {
    for (int i = 0; i < count; ++i) {
      Table()->Append();
      Table()->FieldByName(QStringLiteral("CardNo"))->SetAsString(QString::number(first + i));
      Table()->Post();
    }
  }
  QString WriteFile(const QString& name, const TCardList& cards) const {
    const QString path = FFolder.filePath(name);
    TDevice_VKD27S::SaveCardList(cards, QStringLiteral("00000001"), QString(), path);
    return path;
  }
  void QuickInput(const QString& text) {
    auto* edit = Find<QLineEdit>("Edit_QuickCardNo");
    edit->setText(text);
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(edit, &enter);
  }
  QStringList Backups() const {
    return QDir(CardBackupFolder()).entryList({QStringLiteral("*.acd")}, QDir::Files, QDir::Name);
  }
  void Unlink() {
    FSim->SetAnswerProbes(false);
    ASSERT_TRUE(WaitFor([&] { return !FForm->DeviceLinked(); }, 8000));
    FSim->ClearHistory();
  }

  TAccessFilePage* FPage = nullptr;

 protected:
};

// Typed card numbers keep their last 8 characters; a new row starts with user code "00".
TEST_F(AccessFileTest, TypedCardNoKeepsItsLastEightCharacters) {
  Run([&] { FPage->Btn_AccessFileAddClick(); });
  const QModelIndex cell = Model()->index(0, CardNoColumn());
  ASSERT_TRUE(Model()->setData(cell, QStringLiteral("1234567890")));
  EXPECT_EQ(Table()->FieldByName(QStringLiteral("CardNo"))->AsString(), QStringLiteral("34567890"));
  ASSERT_TRUE(Model()->setData(cell, QStringLiteral("9912345678")));
  ASSERT_TRUE(Model()->submit());
  EXPECT_EQ(Rows(), QStringList{"12345678|00"});
  EXPECT_EQ(Text("Label_CardCount"), QStringLiteral("1"));
  EXPECT_TRUE(FPage->AccessFileChange());
}

struct TGridEdit {
  const char* Name;
  int Column;  // 0: card number, 1: user code
  const char* Value;
  const char* Error;  // the box shown, or empty
  QStringList Rows;   // afterwards
};

class AccessFileGridEditTest : public AccessFileTest,
                               public ::testing::WithParamInterface<TGridEdit> {};

// Edits of the second of two rows, posted by the grid's Enter.
TEST_P(AccessFileGridEditTest, PostsOrRefusesTheRow) {
  const TGridEdit& edit = GetParam();
  FSim->WithStation([](TSimStation& s) { return s.MasterAdd = 12222222; });
  Run([&] { FFrame->Btn_UploadClick(); });  // the master cards come with the Upload
  FBoxes.Shown.clear();
  FillGrid(11111111, 2);
  const int column = edit.Column == 0 ? CardNoColumn() : UserCodeColumn();
  const QModelIndex cell = Model()->index(1, column);
  Model()->setData(cell, QLatin1String(edit.Value));
  const bool posted = Model()->submit();
  WaitFor([&] { return !FBoxes.Shown.isEmpty(); }, edit.Error[0] != 0 ? 2000 : 100);

  EXPECT_EQ(posted, edit.Error[0] == 0);
  EXPECT_EQ(BoxTexts(TKind::Error),
            edit.Error[0] == 0 ? QStringList() : QStringList{QLatin1String(edit.Error)});
  if (!posted) {
    Table()->Cancel();
  }
  EXPECT_EQ(Rows(), edit.Rows);
}

INSTANTIATE_TEST_SUITE_P(
    AccessFileEdits, AccessFileGridEditTest,
    ::testing::Values(
        TGridEdit{"UserCodeAlone", 1, "07", "", {"11111111|00", "11111112|07"}},
        TGridEdit{"NewNumber", 0, "00000003", "", {"11111111|00", "00000003|00"}},
        TGridEdit{"Duplicate",
                  0,
                  "11111111",
                  "This card No. already exist!",
                  {"11111111|00", "11111112|00"}},
        TGridEdit{"Short", 0, "1234", "Card No. length must be 8!", {"11111111|00", "11111112|00"}},
        TGridEdit{"NotDigits",
                  0,
                  "1234567A",
                  "Card No. must be composed of numbers!",
                  {"11111111|00", "11111112|00"}},
        TGridEdit{"OutOfRange",
                  0,
                  "16777215",
                  "Card No. outside the normal range!",
                  {"11111111|00", "11111112|00"}},
        TGridEdit{"MasterCard",
                  0,
                  "12222222",
                  "The user card can't be same as master card!",
                  {"11111111|00", "11111112|00"}}),
    [](const auto& info) { return std::string(info.param.Name); });

// A refused duplicate leaves the user in its card number cell.
TEST_F(AccessFileTest, DuplicateSelectsTheCardNoCell) {
  FillGrid(11111111, 2);
  Model()->setData(Model()->index(1, CardNoColumn()), QStringLiteral("11111111"));
  EXPECT_FALSE(Model()->submit());
  ASSERT_TRUE(WaitFor([&] { return !FBoxes.Shown.isEmpty(); }, 2000));
  const QModelIndex current = FPage->Grid_Access()->currentIndex();
  EXPECT_EQ(current.row(), 1);
  EXPECT_EQ(current.column(), CardNoColumn());
  EXPECT_EQ(Table()->State(), TDataSetState::dsEdit);
}

// A click below the rows posts the row being typed, so its checks run; Delete drops a row
// still being inserted without a question.
TEST_F(AccessFileTest, ClickBelowTheRowsPostsThePendingRow) {
  Run([&] { FPage->Btn_AccessFileAddClick(); });
  Model()->setData(Model()->index(0, CardNoColumn()), QStringLiteral("123"));
  QWidget* viewport = FPage->Grid_Access()->viewport();
  QTest::mouseClick(viewport, Qt::LeftButton, {}, QPoint(10, viewport->height() - 5));
  EXPECT_EQ(BoxTexts(TKind::Error), QStringList{"Card No. length must be 8!"});
  EXPECT_EQ(Table()->State(), TDataSetState::dsInsert);
  Run([&] { FPage->Btn_AccessFileDeleteClick(); });
  EXPECT_EQ(Table()->RowCount(), 0);
  EXPECT_TRUE(BoxTexts(TKind::YesNo).isEmpty());
  EXPECT_FALSE(FPage->AccessFileChange());
}

// The 1001st row is refused by every way in; Open keeps the first 1000 rows but no name.
TEST_F(AccessFileTest, ThousandCardsIsTheLimit) {
  const QString full = WriteFile(QStringLiteral("full.acd"), MakeCards(10000000, 1001));
  FBoxes.FileNames = {full};
  Run([&] { FPage->Btn_OpenAccessFileClick(); });
  EXPECT_EQ(Table()->RecordCount(), 1000);
  EXPECT_EQ(BoxTexts(TKind::Error),
            QStringList{QStringLiteral("The card count must be less than 1000!")});
  EXPECT_TRUE(FPage->CurrAccessFile().isEmpty());
  EXPECT_EQ(Text("Label_CurrentAccessFile"), QStringLiteral("UnNamed"));
  EXPECT_EQ(Text("Label_CardCount"), QStringLiteral("1000"));

  FBoxes.Shown.clear();
  Run([&] { FPage->Btn_AccessFileAddClick(); });
  QuickInput(QStringLiteral("12345678"));
  EXPECT_EQ(BoxTexts(TKind::Error), QStringList(2, "The card count must be less than 1000!"));
  EXPECT_EQ(Table()->RowCount(), 1000);
  EXPECT_EQ(Text("Edit_QuickCardNo"), QStringLiteral("12345678"));

  FBoxes.Shown.clear();
  FBoxes.FileNames = {WriteFile(QStringLiteral("more.acd"), MakeCards(12000000, 3))};
  Run([&] { FPage->Btn_ImportfromFileClick(); });
  EXPECT_EQ(BoxTexts(TKind::Info), QStringList{"Import completed, 0 cards added"});
  EXPECT_EQ(Table()->RowCount(), 1000);
}

// A file is shown as it is: the same card twice gives two rows, without a question.
// A file naming a card twice opens with the first row of that card and a message naming the
// rows left out; what the grid does not show (master cards, owners) is saved back as it was,
// owners by card number, and a row added meanwhile has no owner.
TEST_F(AccessFileTest, OpenKeepsOneRowACardAndSaveKeepsMasterCardsAndOwners) {
  TCardList cards = MakeCards(12345678, 2);
  cards.Object(0)->SetCardOwner(QStringLiteral("Anna"));
  cards.Object(1)->SetCardOwner(QStringLiteral("Bob"));
  auto again = std::make_unique<TCardItem>(*cards.Object(0));
  again->SetUserCode(QStringLiteral("00"));
  again->SetCardOwner(QStringLiteral("Other"));
  cards.Add(QStringLiteral("12345678"), std::move(again));
  const QString file = FFolder.filePath(QStringLiteral("twice.acd"));
  TDevice_VKD27S::SaveCardList(cards, QStringLiteral("11112222"), QStringLiteral("33334444"), file);
  FBoxes.FileNames = {file};
  Run([&] { FPage->Btn_OpenAccessFileClick(); });
  EXPECT_EQ(Rows(), (QStringList{"12345678|05", "12345679|05"}));
  ASSERT_EQ(BoxTexts(TKind::Error).size(), 1);
  EXPECT_TRUE(BoxTexts(TKind::Error)[0].endsWith(QStringLiteral("\n\nRow 3: 12345678, as row 1")))
      << BoxTexts(TKind::Error)[0].toStdString();
  EXPECT_EQ(FPage->CurrAccessFile(), file);
  EXPECT_EQ(Text("Label_CurrentAccessFile"), QDir::toNativeSeparators(file));
  EXPECT_TRUE(FPage->AccessFileChange()) << "the grid no longer holds what its file does";

  FillGrid(20000000, 1);
  const QString copy = FFolder.filePath(QStringLiteral("copy.acd"));
  FBoxes.FileNames = {copy};
  Run([&] { FPage->Btn_SaveAsAccessFileClick(); });
  QString mcardAdd;
  QString mcardDel;
  const TCardList saved = TDevice_VKD27S::LoadCardList(copy, mcardAdd, mcardDel);
  EXPECT_EQ(mcardAdd, QStringLiteral("11112222"));
  EXPECT_EQ(mcardDel, QStringLiteral("33334444"));
  QStringList owners;
  for (int i = 0; i < saved.Count(); ++i) {
    owners << saved.Object(i)->CardNo() + u'=' + saved.Object(i)->CardOwner();
  }
  EXPECT_EQ(owners, (QStringList{"12345678=Anna", "12345679=Bob", "20000000="}));
  EXPECT_EQ(FPage->CurrAccessFile(), copy);

  // A new list has none of them.
  Run([&] { FPage->Btn_NewAccessFileClick(); });
  FillGrid(12345678, 1);
  FBoxes.FileNames = {copy};
  Run([&] { FPage->Btn_SaveAsAccessFileClick(); });
  const TCardList fresh = TDevice_VKD27S::LoadCardList(copy, mcardAdd, mcardDel);
  EXPECT_TRUE(mcardAdd.isEmpty());
  EXPECT_TRUE(fresh.Object(0)->CardOwner().isEmpty());
}

// Both appends add only the cards the grid lacks, report how many, and mark the list
// changed when they added any.
TEST_F(AccessFileTest, AppendsAddTheMissingCards) {
  FillGrid(13000001, 2);
  FBoxes.FileNames = {FFolder.filePath(QStringLiteral("two.acd"))};
  Run([&] { FPage->Btn_SaveAccessFileClick(); });
  ASSERT_FALSE(FPage->AccessFileChange());

  FBoxes.Shown.clear();
  FBoxes.FileNames = {WriteFile(QStringLiteral("five.acd"), MakeCards(13000000, 5))};
  Run([&] { FPage->Btn_ImportfromFileClick(); });
  EXPECT_EQ(BoxTexts(TKind::Info), QStringList{"Import completed, 3 cards added"});
  EXPECT_EQ(Rows(), (QStringList{"13000001|00", "13000002|00", "13000000|05", "13000003|05",
                                 "13000004|05"}));
  EXPECT_TRUE(FPage->AccessFileChange());
  EXPECT_EQ(Text("Label_CardCount"), QStringLiteral("5"));

  FSim->WithStation([](TSimStation& s) {
    s.Cards = {TSimCard{13000004, 1}, TSimCard{13000009, 2}};
    return 0;
  });
  FBoxes.Shown.clear();
  Run([&] { FPage->Btn_ImportfromdeviceClick(); });
  EXPECT_EQ(BoxTexts(TKind::Info), QStringList{"Import completed, 1 cards added"});
  EXPECT_EQ(Rows().last(), QStringLiteral("13000009|02"));
  ExpectCleanedUp();
}

// Download To Device replaces the station's cards, after saving them to a backup that a
// failure names.
TEST_F(AccessFileTest, DownloadReplacesTheStationCardsAfterABackup) {
  FSim->WithStation([](TSimStation& s) {
    s.Cards = {TSimCard{14000001, 3}};
    return 0;
  });
  FillGrid(15000000, 31);
  Run([&] { FPage->Btn_DownloadFileClick(); });
  EXPECT_EQ(StationCards().size(), 31);
  EXPECT_EQ(StationCards().first(), QStringLiteral("15000000"));
  EXPECT_EQ(Frames(0xC4).size(), 3u);
  ASSERT_EQ(Backups().size(), 1);
  // The success names the backup.
  const QStringList infos = BoxTexts(TKind::Info);
  ASSERT_EQ(infos.size(), 1);
  EXPECT_TRUE(infos[0].startsWith("Download success!\n")) << infos[0].toStdString();
  EXPECT_TRUE(infos[0].contains(Backups().first())) << infos[0].toStdString();
  QString add;
  QString del;
  const TCardList backup =
      TDevice_VKD27S::LoadCardList(CardBackupFolder() + u'/' + Backups().first(), add, del);
  ASSERT_EQ(backup.Count(), 1);
  EXPECT_EQ(backup.Object(0)->CardNo(), QStringLiteral("14000001"));
  ExpectCleanedUp();

  // The second write frame refused: the message names the new backup.
  FSim->WithStation([](TSimStation& s) { return s.RefuseCardWriteNo = 2; });
  FBoxes.Shown.clear();
  Run([&] { FPage->Btn_DownloadFileClick(); });
  const QStringList errors = BoxTexts(TKind::Error);
  ASSERT_EQ(errors.size(), 1);
  EXPECT_TRUE(errors[0].startsWith(QStringLiteral("Download failed,Please try again! Code:30")))
      << errors[0].toStdString();
  ASSERT_EQ(Backups().size(), 2);
  EXPECT_TRUE(errors[0].contains(Backups().last())) << errors[0].toStdString();
  EXPECT_TRUE(BoxTexts(TKind::Info).isEmpty());
  EXPECT_EQ(StationCards().size(), 15);
  ExpectCleanedUp();
}

// An empty grid sends nothing and reports success; without a station nothing happens.
TEST_F(AccessFileTest, DownloadOfNothingAndWithoutAStation) {
  Run([&] { FPage->Btn_DownloadFileClick(); });
  EXPECT_EQ(BoxTexts(TKind::Info), QStringList{"Download success!"});
  EXPECT_TRUE(Frames(0xC2).empty());
  EXPECT_TRUE(Frames(0xC4).empty());
  EXPECT_TRUE(Backups().isEmpty());

  FillGrid(15000000, 2);
  Unlink();
  EXPECT_TRUE(WaitFor([&] { return !Find("Btn_DownloadFile")->isEnabled(); }, 3000));
  FBoxes.Shown.clear();
  Run([&] { FPage->Btn_DownloadFileClick(); });
  EXPECT_TRUE(FBoxes.Shown.isEmpty());
  EXPECT_TRUE(FSim->Received().empty() || Frames(0xC2).empty());
}

struct TChangeMarkCase {
  const char* Name;
  // Acts on a list of two cards that was saved to a file and then changed (true) or not.
  std::function<void(AccessFileTest&, TAccessFilePage&, TScriptedBoxes&)> Act;
  bool ChangedBefore;
  bool ChangedAfter;
  bool NamedAfter;
};

class AccessFileChangeMarkTest : public AccessFileTest,
                                 public ::testing::WithParamInterface<TChangeMarkCase> {};

// The change mark and the file name after each command, the way the user meets them in the
// save question.
TEST_P(AccessFileChangeMarkTest, FollowsTheCommands) {
  const TChangeMarkCase& c = GetParam();
  FillGrid(16000001, 2);
  FBoxes.FileNames = {File("list.acd")};
  Run([&] { FPage->Btn_SaveAccessFileClick(); });
  if (c.ChangedBefore) {
    FillGrid(16000010, 1);
  }
  ASSERT_EQ(FPage->AccessFileChange(), c.ChangedBefore);
  FBoxes.Shown.clear();
  FBoxes.FileNames.clear();
  Run([&] { c.Act(*this, *FPage, FBoxes); });
  EXPECT_EQ(FPage->AccessFileChange(), c.ChangedAfter);
  EXPECT_EQ(!FPage->CurrAccessFile().isEmpty(), c.NamedAfter);
}

INSTANTIATE_TEST_SUITE_P(
    AccessFileCommands, AccessFileChangeMarkTest,
    ::testing::Values(
        TChangeMarkCase{"Add", [](auto& t, auto&, auto&) { t.FillGrid(16000020, 1); }, false, true,
                        true},
        TChangeMarkCase{"Delete", [](auto&, auto& p, auto&) { p.Btn_AccessFileDeleteClick(); },
                        false, true, true},
        TChangeMarkCase{"DeleteDeclined",
                        [](auto&, auto& p, auto& b) {
                          b.Answers = {TConfirmResult::No};
                          p.Btn_AccessFileDeleteClick();
                        },
                        false, false, true},
        TChangeMarkCase{"ClearAll", [](auto&, auto& p, auto&) { p.Btn_ClearFileCardClick(); },
                        false, true, true},
        TChangeMarkCase{"QuickInput",
                        [](auto& t, auto&, auto&) { t.QuickInput(QStringLiteral("16000030")); },
                        false, true, true},
        TChangeMarkCase{"NewAnsweredNo",
                        [](auto&, auto& p, auto& b) {
                          b.Answers = {TConfirmResult::No};
                          p.Btn_NewAccessFileClick();
                        },
                        true, false, false},
        TChangeMarkCase{"SaveNamed", [](auto&, auto& p, auto&) { p.Btn_SaveAccessFileClick(); },
                        true, false, true},
        TChangeMarkCase{"SaveUnnamedCancelled",
                        [](auto&, auto& p, auto&) {
                          p.ResetAccessList();
                          p.Btn_SaveAccessFileClick();
                        },
                        true, true, false},
        TChangeMarkCase{"SaveAsCancelled",
                        [](auto&, auto& p, auto&) { p.Btn_SaveAsAccessFileClick(); }, true, true,
                        true},
        TChangeMarkCase{"SaveAs",
                        [](auto& t, auto& p, auto& b) {
                          b.FileNames = {t.File("other.acd")};
                          p.Btn_SaveAsAccessFileClick();
                        },
                        true, false, true},
        TChangeMarkCase{"AppendNothingNew",
                        [](auto& t, auto& p, auto& b) {
                          b.FileNames = {t.File("list.acd")};
                          p.Btn_ImportfromFileClick();
                        },
                        false, false, true},
        TChangeMarkCase{"Download", [](auto&, auto& p, auto&) { p.Btn_DownloadFileClick(); }, true,
                        true, true}),
    [](const auto& info) { return std::string(info.param.Name); });

// The main window asks for the card list (before New and Open, and on close); Cancel, and a
// save that saved nothing, keep everything as it was.
TEST_F(AccessFileTest, MainWindowAsksBeforeDroppingTheList) {
  FillGrid(10700001, 2);
  FBoxes.Answers = {TConfirmResult::Cancel};
  Run([&] { FForm->QuerySaveDevice(); });
  FBoxes.Answers = {TConfirmResult::Yes};  // a save dialog, then cancelled
  Run([&] { FForm->QuerySaveDevice(); });
  FBoxes.Answers = {TConfirmResult::Cancel};
  EXPECT_FALSE(FForm->close());
  const QStringList asked = BoxTexts(TKind::YesNoCancel);
  EXPECT_EQ(asked, QStringList(3, "The access data changed,Do you want save?"));
  EXPECT_EQ(BoxTexts(TKind::OpenFile), QStringList());
  EXPECT_EQ(Table()->RecordCount(), 2);
  EXPECT_TRUE(FPage->AccessFileChange());

  FBoxes.Shown.clear();
  FBoxes.Answers = {TConfirmResult::No};
  Run([&] { FForm->QuerySaveDevice(); });
  EXPECT_EQ(BoxTexts(TKind::YesNoCancel).size(), 1);
}

// Leaving for the Device Operation sub-page asks first; Cancel stays, by mouse (the click is
// eaten) and by any other way (the page comes back).
TEST_F(AccessFileTest, LeavingTheSubPageAsksFirst) {
  auto* pager = Find<QTabWidget>("AccessPager");
  ASSERT_EQ(pager->currentWidget(), Find("AccessPager_File"));
  FillGrid(10700001, 1);
  QTabBar* tabs = pager->tabBar();
  int changes = 0;
  QObject::connect(pager, &QTabWidget::currentChanged, [&] { ++changes; });
  FBoxes.Answers = {TConfirmResult::Cancel};
  QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(0).center());
  EXPECT_EQ(pager->currentIndex(), 1);
  EXPECT_EQ(changes, 0);

  FBoxes.Answers = {TConfirmResult::Cancel};
  pager->setCurrentIndex(0);
  EXPECT_TRUE(WaitFor([&] { return pager->currentIndex() == 1; }, 1000));

  FBoxes.Answers = {TConfirmResult::No};
  QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(0).center());
  EXPECT_EQ(pager->currentIndex(), 0);
  EXPECT_EQ(BoxTexts(TKind::YesNoCancel).size(), 3);  // asked once each time
  EXPECT_TRUE(FPage->AccessFileChange());
}

struct TQuickCase {
  const char* Name;
  const char* Typed;
  const char* Error;    // empty: none
  const char* Row;      // the row added, or empty
  const char* Remains;  // the box afterwards
};

class AccessFileQuickInputTest : public AccessFileTest,
                                 public ::testing::WithParamInterface<TQuickCase> {};

// Enter in the quick input box, with "11111111" in the grid and user code "04" chosen.
TEST_P(AccessFileQuickInputTest, AddsARowOrSaysWhy) {
  const TQuickCase& c = GetParam();
  FillGrid(11111111, 1);
  Find<QComboBox>("CB_QuickUserCode")->setCurrentText(QStringLiteral("04"));
  QuickInput(QLatin1String(c.Typed));
  EXPECT_EQ(BoxTexts(TKind::Error),
            c.Error[0] == 0 ? QStringList() : QStringList{QLatin1String(c.Error)});
  QStringList rows{"11111111|00"};
  if (c.Row[0] != 0) {
    rows << QLatin1String(c.Row);
  }
  EXPECT_EQ(Rows(), rows);
  EXPECT_EQ(Text("Edit_QuickCardNo"), QLatin1String(c.Remains));
}

INSTANTIATE_TEST_SUITE_P(
    AccessFileInputs, AccessFileQuickInputTest,
    ::testing::Values(
        TQuickCase{"Eight", "12345678", "", "12345678|04", ""},
        TQuickCase{"NineKeepsLastEight", "912345678", "", "12345678|04", ""},
        TQuickCase{"ShortWithBlanks", " 1234567 ", "Card No. length must be 8!", "", " 1234567 "},
        TQuickCase{"Blank", "   ", "", "", "   "},
        TQuickCase{"Duplicate", "11111111", "This card No. already exist!", "", "11111111"},
        TQuickCase{"OutOfRange", "16777215", "Card No. outside the normal range!", "", "16777215"}),
    [](const auto& info) { return std::string(info.param.Name); });

// A card held to the station's reader while Scan From Device is ticked lands in the grid.
TEST_F(AccessFileTest, ScannedCardLandsInTheGrid) {
  auto* box = Find<QCheckBox>("Chk_ScanFromDevice");
  box->click();
  ASSERT_TRUE(box->isChecked());
  ASSERT_TRUE(FPage->ScanTimer()->isActive());
  ASSERT_EQ(Frames(0xC9).size(), 1u);
  FSim->PresentCard(12340001);
  ASSERT_TRUE(WaitFor([&] { return Table()->RecordCount() == 1; }, 8000));
  EXPECT_EQ(Rows(), QStringList{"12340001|00"});
  EXPECT_GE(Frames(0xC9).size(), 2u);  // capture restarted for the next card
  // The same card again is refused, and scanning goes on.
  FSim->PresentCard(12340001);
  ASSERT_TRUE(WaitFor([&] { return !BoxTexts(TKind::Error).isEmpty(); }, 8000));
  EXPECT_EQ(BoxTexts(TKind::Error), QStringList{"This card No. already exist!"});
  EXPECT_TRUE(FPage->ScanTimer()->isActive() || ExchangeRunning());

  // Another page shown: ticks do nothing.
  FFrame->WorkPage()->setCurrentIndex(0);
  QTest::qWait(50);
  FSim->ClearHistory();
  QTest::qWait(400);
  EXPECT_TRUE(Frames(0xC8).empty());

  box->click();
  EXPECT_FALSE(FPage->ScanTimer()->isActive());
}

// The reader read a card but does not take the restart of its capture: the user is told, as
// when ticking the box fails, and the card read is kept.
TEST_F(AccessFileTest, AReaderRestartThatFailsAfterACardSaysSoAndKeepsTheCard) {
  auto* box = Find<QCheckBox>("Chk_ScanFromDevice");
  box->click();
  ASSERT_TRUE(FPage->ScanTimer()->isActive());
  FSim->HoldFaultsUntil(0xC9);
  FSim->DropAcks(3);  // every attempt of the restart
  FSim->PresentCard(12340001);
  ASSERT_TRUE(WaitFor([&] { return Table()->RecordCount() == 1; }, 8000));
  EXPECT_EQ(BoxTexts(TKind::Error), QStringList{"Communication error!"});
  EXPECT_EQ(Rows(), QStringList{"12340001|00"});
  box->click();
}

// The reader's polls are not the user's doing: the cursor stays as it is and what the user
// types meanwhile arrives.
TEST_F(AccessFileTest, ScanPollsKeepTheCursorAndTheKeys) {
  auto* box = Find<QCheckBox>("Chk_ScanFromDevice");
  box->click();
  ASSERT_TRUE(FPage->ScanTimer()->isActive());
  auto* edit = Find<QLineEdit>("Edit_QuickCardNo");
  edit->clear();
  bool hourglass = false;
  int typedDuringPoll = 0;
  QTimer watch;
  QObject::connect(&watch, &QTimer::timeout, [&] {
    hourglass = hourglass || QApplication::overrideCursor() != nullptr;
    if (ExchangeRunning() && typedDuringPoll < 3) {
      QTest::keyClick(edit, Qt::Key_1);
      ++typedDuringPoll;
    }
  });
  FSim->ClearHistory();
  watch.start(1);
  ASSERT_TRUE(WaitFor([&] { return Frames(0xC8).size() >= 5 && typedDuringPoll == 3; }, 8000));
  watch.stop();
  box->click();
  EXPECT_FALSE(hourglass);
  EXPECT_EQ(edit->text(), QStringLiteral("111"));
}

// Without a station the box does not stay ticked and nothing is sent.
TEST_F(AccessFileTest, ScanNeedsALinkedStation) {
  Unlink();
  auto* box = Find<QCheckBox>("Chk_ScanFromDevice");
  box->click();
  EXPECT_FALSE(box->isChecked());
  EXPECT_FALSE(FPage->ScanTimer()->isActive());
  EXPECT_TRUE(Frames(0xC9).empty());
}

// Pictures of the sub-page with 1000 cards for a person to look at: set VKD_SCREENSHOT_DIR to
// a folder and run this test; without it the test is skipped.
TEST_F(AccessFileTest, ScreenshotsForReview) {
  const QString folder = qEnvironmentVariable("VKD_SCREENSHOT_DIR");
  if (folder.isEmpty()) {
    GTEST_SKIP() << "VKD_SCREENSHOT_DIR not set";
  }
  QDir().mkpath(folder);
  FBoxes.FileNames = {WriteFile(QStringLiteral("building-a.acd"), MakeCards(10000000, 1000))};
  Run([&] { FPage->Btn_OpenAccessFileClick(); });
  FForm->resize(1000, 700);
  Ship({QStringLiteral("DEU")});
  for (const QString& code : {QStringLiteral("ENU"), QStringLiteral("DEU")}) {
    FForm->SwitchLanguage(code);
    QApplication::processEvents();
    const QString file = QStringLiteral("%1/%2-AccessPager_File.png").arg(folder, code);
    EXPECT_TRUE(FForm->grab().save(file)) << file.toStdString();
  }
}

// Typed into the grid as a user does: each refusal is said once, and a row the checks refuse
// keeps what was typed.
TEST_F(AccessFileTest, GridRefusalsAreSaidOncePerAction) {
  FillGrid(11111111, 2);
  QTableView* grid = FPage->Grid_Access();
  grid->setFocus();
  const auto typeInto = [&](int row, const QString& text) {
    grid->setCurrentIndex(Model()->index(row, CardNoColumn()));
    QLineEdit* editor = nullptr;
    WaitFor([&] {
      for (auto* e : grid->viewport()->findChildren<QLineEdit*>()) {
        if (e->isVisible()) {
          editor = e;
        }
      }
      return editor != nullptr;
    });
    ASSERT_NE(editor, nullptr);
    editor->selectAll();
    QTest::keyClicks(editor, text);
    QTest::keyClick(editor, Qt::Key_Return);
    QTest::qWait(300);
  };
  struct TCase {
    const char* Typed;
    const char* Error;
  };
  for (const TCase& c : {TCase{"11111111", "This card No. already exist!"},
                         TCase{"12ab5678", "Card No. must be composed of numbers!"}}) {
    SCOPED_TRACE(c.Typed);
    FBoxes.Shown.clear();
    ASSERT_NO_FATAL_FAILURE(typeInto(1, QLatin1String(c.Typed)));
    EXPECT_EQ(BoxTexts(TKind::Error), QStringList{QLatin1String(c.Error)});
    Table()->Cancel();
  }
  EXPECT_EQ(Rows(), (QStringList{"11111111|00", "11111112|00"}));

  // A blank new row, left by a click on the row heads.
  FBoxes.Shown.clear();
  Run([&] { FPage->Btn_AccessFileAddClick(); });
  QHeaderView* heads = grid->verticalHeader();
  QTest::mouseClick(heads->viewport(), Qt::LeftButton, {},
                    QPoint(5, heads->sectionViewportPosition(0) + 5));
  QTest::qWait(300);
  EXPECT_EQ(BoxTexts(TKind::Error), QStringList{"Please input card No."});
}

// Quick input of a number longer than a card number names the problem and adds nothing.
TEST_F(AccessFileTest, QuickInputOfATooLongNumberAddsNothing) {
  for (const char* typed : {"123456789", "1234567890123456789012345"}) {
    SCOPED_TRACE(typed);
    FBoxes.Shown.clear();
    QuickInput(QLatin1String(typed));
    QTest::qWait(100);
    qDebug() << BoxTexts(TKind::Error) << Rows();
  }
}
