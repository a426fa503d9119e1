#include <QHeaderView>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollBar>
#include <QStyle>

#include "WorkFrameFixture.h"
#include "common/CodePage.h"
#include "data/DatasetTableModel.h"
#include "device/Device_VKD27S.h"

namespace {

using TKind = TScriptedBoxes::TKind;

}  // namespace

class RoomTablePageTest : public WorkFrameTest {
 protected:
  void Click(const char* button) { Find<QPushButton>(button)->click(); }
  void SetName(const char* name) {
    RoomTable()->FieldByName(QStringLiteral("UserName"))->SetAsString(QLatin1String(name));
  }
  QStringList Names() const {
    QStringList names;
    for (const QString& row : GridRows()) {
      names << row.section(u'|', 2, 2);
    }
    return names;
  }
};

TEST_F(RoomTablePageTest, ButtonsAddEditAndDeleteRows) {
  TMySimpleADODataset* table = RoomTable();
  Click("Btn_RT_Delete");  // nothing to delete: nothing happens
  EXPECT_EQ(table->RowCount(), 0);
  Click("Btn_RT_Insert");
  Click("Btn_RT_Delete");  // a row being inserted is discarded
  EXPECT_EQ(table->RowCount(), 0);

  Click("Btn_RT_Insert");
  SetName("Smith");
  Click("Btn_RT_Insert");  // stores the row being edited first
  EXPECT_EQ(table->RecordCount(), 1);
  SetName("Adams");
  Click("Btn_RT_Insert");
  SetName("Jones");
  table->Post();
  table->First();
  Click("Btn_RT_Edit");
  EXPECT_EQ(table->State(), TDataSetState::dsEdit);
  SetName("Brown");
  Click("Btn_SortByName");
  EXPECT_EQ(Names(), (QStringList{"Adams", "Brown", "Jones"}));
  EXPECT_TRUE(BoxTexts(TKind::Error).isEmpty());
  EXPECT_TRUE(FFrame->DataChanged());  // the room table is saved with the device
}

// A value the grid's field refuses is not taken, and the user is told why.
TEST_F(RoomTablePageTest, RefusedCellValueIsReported) {
  Click("Btn_RT_Insert");
  auto* model = qobject_cast<TDatasetTableModel*>(Find<QTableView>("Grid_RoomTable")->model());
  ASSERT_NE(model, nullptr);
  EXPECT_FALSE(model->setData(model->index(0, 0), QStringLiteral("200")));
  WaitFor([&] { return !FBoxes.Shown.isEmpty(); }, 1000);

  EXPECT_EQ(BoxTexts(TKind::Error),
            QStringList{QStringLiteral("Field [Address] illegal range of input")});
  EXPECT_TRUE(RoomTable()->FieldByName(QStringLiteral("RoomAddr"))->IsNull());
}

// Text typed into a number box outside its range never reaches the device object or the
// station; text that is no number at all leaves the box's value.
TEST_F(RoomTablePageTest, OutOfRangeTypingKeepsTheBoxValue) {
  auto* monTime = Find<QSpinBox>("Edit_MonTime");
  monTime->setValue(40);
  const int before = FFrame->Device().MonTime();
  for (const char* typed : {"5", "700"}) {
    monTime->findChild<QLineEdit*>()->setText(QLatin1String(typed));
    Run([&] { FFrame->Btn_ParameterDownloadClick(); });
    EXPECT_EQ(FFrame->Device().MonTime(), before) << typed;
    EXPECT_TRUE(Frames(0x30).empty()) << typed;
  }
  monTime->setValue(40);
  monTime->findChild<QLineEdit*>()->setText(QStringLiteral("abc"));
  Run([&] { FFrame->Btn_ParameterDownloadClick(); });
  EXPECT_EQ(FFrame->Device().MonTime(), 40);
}

// Texts with characters a version "0" station's code page lacks: the user is asked first,
// No sends nothing, Yes sends them with "?".
TEST_F(RoomTablePageTest, UnencodableCharactersAreAskedAboutFirst) {
  SetCodePage("windows-1252");
  const auto restore = qScopeGuard([] { SetCodePage({}); });
  Click("Btn_RT_Insert");
  RoomTable()->FieldByName(QStringLiteral("RoomAddr"))->SetAsInteger(5);
  RoomTable()
      ->FieldByName(QStringLiteral("UserName"))
      ->SetAsString(QString::fromUtf8("Novák Jiří"));

  FBoxes.Answers = {TConfirmResult::No};
  Run([&] { FFrame->Btn_DownloadRoomTableClick(); });
  const QStringList asked = BoxTexts(TKind::YesNo);
  ASSERT_EQ(asked.size(), 1);
  EXPECT_TRUE(asked[0].contains(QString::fromUtf8("1: Name \"Novák Jiří\": ř")))
      << asked[0].toStdString();
  EXPECT_TRUE(Frames(0x35).empty());
  EXPECT_TRUE(Frames(0x33).empty());
  EXPECT_TRUE(BoxTexts(TKind::Info).isEmpty());

  FBoxes.Answers = {TConfirmResult::Yes};
  Run([&] { FFrame->Btn_DownloadRoomTableClick(); });
  ASSERT_EQ(Frames(0x33).size(), 1u);
  EXPECT_TRUE(Frames(0x33)[0].Payload.contains("Nov\xe1k Ji?\xed"));

  FSim->ClearHistory();
  Find<QLineEdit>("Edit_ProjectName")->setText(QString::fromUtf8("Dům"));
  FBoxes.Answers = {TConfirmResult::No};
  Run([&] { FFrame->Btn_DownloadTagsClick(); });
  EXPECT_TRUE(BoxTexts(TKind::YesNo).last().contains(QString::fromUtf8("\"Dům\": ů")));
  EXPECT_TRUE(Frames(0x33).empty());
}

// A device file with rows the grid cannot show as they stand: one notice at Open names the
// shortened rows and the rows left out, and offers to remove the latter.
class RoomTableOpenTest : public RoomTablePageTest,
                          public ::testing::WithParamInterface<TConfirmResult> {
 protected:
  QString WriteFile() const {
    struct TRow {
      int Addr;
      const char* RoomNo;
      const char* Name;
      int Router;
    };
    const TRow rows[] = {{12, "A-7", "Smith", 2},
                         {0, "Z-0", "Zero", 0},
                         {13, "B-1", "Alexandra Konstantinopoulou", 0},
                         {14, "C-9", "Router", 9}};
    TNameList list;
    for (const TRow& row : rows) {
      list.push_back(std::make_unique<TNameListItem>());
      list.back()->SetRoomAddr(row.Addr);
      list.back()->SetRoomNo(QLatin1String(row.RoomNo));
      list.back()->SetOwnerName(QLatin1String(row.Name));
      list.back()->SetRouterID(row.Router);
    }
    TDevice_VKD27S device;
    device.SetNameList(list);
    const QString file = FFolder.filePath(QStringLiteral("rows.ddx"));
    device.SaveToFile(file);
    return file;
  }

  // The saved rows as "address/room number/name".
  QStringList SavedRows(const QString& file) const {
    TDevice_VKD27S saved;
    EXPECT_TRUE(saved.LoadFromFile(file));
    QStringList rows;
    for (const auto& item : saved.NameList()) {
      rows << QStringLiteral("%1/%2/%3")
                  .arg(item->RoomAddr())
                  .arg(item->RoomNo(), item->OwnerName());
    }
    return rows;
  }
};

TEST_P(RoomTableOpenTest, NoticeAtOpenAndTheRowsLeftOut) {
  const bool remove = GetParam() == TConfirmResult::Yes;
  FBoxes.FileNames = {WriteFile()};
  FBoxes.Answers = {GetParam()};
  Run([&] { FFrame->LoadFromFile(); });

  ASSERT_EQ(FBoxes.Shown.size(), 2);  // the open dialog and the one notice
  const QString notice = BoxTexts(TKind::YesNo).value(0);
  for (const char* line :
       {"3: Name \"Alexandra Konstantinopoulou\" \u2192 \"Alexandra Konstantin\"", "2: Address = 0",
        "4: Address = 14"}) {
    EXPECT_TRUE(notice.contains(QString::fromUtf8(line))) << line << "\n" << notice.toStdString();
  }
  EXPECT_EQ(GridRows().size(), 2);
  EXPECT_EQ(FFrame->DataChanged(), remove);

  // Only the rows shown are downloaded, and the user is told.
  Run([&] { FFrame->Btn_DownloadRoomTableClick(); });
  EXPECT_EQ(Frames(0x33).size(), 2u);
  const QString done = BoxTexts(TKind::Info).value(0);
  EXPECT_EQ(done.contains(QStringLiteral("were not downloaded")), !remove) << done.toStdString();

  // Saved: the rows shown with their room numbers, then the rows left out unless removed.
  const QString saved = FFolder.filePath(QStringLiteral("saved.ddx"));
  FBoxes.FileNames = {saved};
  Run([&] { FFrame->SaveAs(); });
  QStringList expected{"12/A-7/Smith", "13/B-1/Alexandra Konstantin"};
  if (!remove) {
    expected << "0/Z-0/Zero"
             << "14/C-9/Router";
  }
  EXPECT_EQ(SavedRows(saved), expected);
}

INSTANTIATE_TEST_SUITE_P(Answers, RoomTableOpenTest,
                         ::testing::Values(TConfirmResult::No, TConfirmResult::Yes),
                         [](const auto& info) {
                           return std::string(info.param == TConfirmResult::Yes ? "Remove"
                                                                                : "Keep");
                         });

// In every language each column is as wide as its header and content and the grid needs no
// horizontal scroll bar at the window's first size.
TEST_F(RoomTablePageTest, ColumnsFitTheirHeadersWithoutScrolling) {
  Ship({QStringLiteral("CSY"), QStringLiteral("RUS")});
  ShowAtDesignedSize();
  FFrame->WorkPage()->setCurrentIndex(4);
  auto* grid = Find<QTableView>("Grid_RoomTable");
  QHeaderView* header = grid->horizontalHeader();
  for (const QString& code :
       {QStringLiteral("ENU"), QStringLiteral("CSY"), QStringLiteral("RUS")}) {
    SCOPED_TRACE(code.toStdString());
    FForm->SwitchLanguage(code);
    QApplication::processEvents();
    EXPECT_FALSE(grid->horizontalScrollBar()->isVisible());
    for (int column = 0; column < header->count(); ++column) {
      if (header->isSectionHidden(column)) {
        continue;
      }
      const QString caption = grid->model()->headerData(column, Qt::Horizontal).toString();
      EXPECT_GE(header->sectionSize(column),
                header->fontMetrics().horizontalAdvance(caption) +
                    2 * header->style()->pixelMetric(QStyle::PM_HeaderMargin))
          << caption.toStdString();
    }
  }
}
