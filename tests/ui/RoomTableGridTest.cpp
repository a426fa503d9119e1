#include <QAction>
#include <QClipboard>
#include <QHeaderView>
#include <QPushButton>
#include <QtTest/QTest>

#include "WorkFrameFixture.h"
#include "data/MyField.h"

namespace {

using TKind = TScriptedBoxes::TKind;

}  // namespace

// The room table grid driven by keys and clicks as a user drives it: every key goes to the
// widget that has the focus at that moment.
class RoomTableGridTest : public WorkFrameTest {
 protected:
  void SetUp() override {
    WorkFrameTest::SetUp();
    FFrame->WorkPage()->setCurrentIndex(4);
    FForm->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(FForm.get()));
  }

  QTableView* Grid() const { return Find<QTableView>("Grid_RoomTable"); }

  // Rows "address|code|name|router|gateway" put in as the buttons and the table would.
  void AddRows(const QStringList& rows) {
    for (const QString& row : rows) {
      Find<QPushButton>("Btn_RT_Insert")->click();
      const QStringList cells = row.split(u'|');
      const char* fields[] = {"RoomAddr", "UserCode", "UserName", "RouterID", "GatewayID"};
      for (int i = 0; i < cells.size(); ++i) {
        RoomTable()->FieldByName(QLatin1String(fields[i]))->SetAsString(cells[i]);
      }
      RoomTable()->Post();
    }
  }

  static QWidget* Focused() { return QApplication::focusWidget(); }
  static void Key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTest::keyClick(Focused(), static_cast<Qt::Key>(key), modifiers);
    QApplication::processEvents();
  }
  // Each key to the widget that has the focus when it arrives, as the window system does.
  static void Type(const QString& text) {
    for (const QChar c : text) {
      QTest::keyClicks(Focused(), QString(c));
      QApplication::processEvents();
    }
  }
  // One row as a user types it after Insert: each cell, Tab between them, Enter at the end.
  static void TypeRow(const QStringList& cells) {
    for (int i = 0; i < cells.size(); ++i) {
      Type(cells[i]);
      Key(i + 1 < cells.size() ? Qt::Key_Tab : Qt::Key_Return);
    }
  }
  void ClickCell(int row, int column) const {
    QTableView* grid = Grid();
    const QRect cell = grid->visualRect(grid->model()->index(row, column));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
    QApplication::processEvents();
  }
};

// Insert starts a row in its first column wherever the cursor stood; Tab and Enter run
// through the row, and past the last cell of the last row start a new row instead of
// wrapping into the first row, whose values the next keys would overwrite.
TEST_F(RoomTableGridTest, TypedRowsLandInTheirOwnCells) {
  AddRows({"12|101|Smith|2|7"});
  ClickCell(0, 4);  // the Gateway ID cell was the last one touched
  Key(Qt::Key_Insert);
  TypeRow({"50", "500", "Zed"});
  const QStringList typed[] = {{"31", "Smith 40", "Adams", "3", "40"},
                               {"32", "41", "Brown", "", "41"},
                               {"33", "42", "Clark", "4", "42"}};
  for (const QStringList& row : typed) {
    Key(Qt::Key_Insert);
    TypeRow(row);
  }

  const QStringList rows = GridRows();
  SCOPED_TRACE(rows.join(u'\n').toStdString());
  ASSERT_GE(rows.size(), 5);
  EXPECT_EQ(rows[0], QStringLiteral("12|101|Smith|2|7"));
  EXPECT_EQ(rows[1], QStringLiteral("50|500|Zed||"));
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(rows[2 + i], typed[i].join(u'|'));
  }
  // Enter at the end of the last row started a new one; Enter in that empty row adds no more.
  ASSERT_EQ(rows.size(), 6);
  EXPECT_EQ(rows[5], QStringLiteral("||||"));
  EXPECT_EQ(Grid()->currentIndex().row(), 5);
  Key(Qt::Key_Return);
  Key(Qt::Key_Return);
  EXPECT_EQ(GridRows().size(), 6);
  // Shift+Tab in the first cell of the first row does not wrap to the end either.
  ClickCell(0, 0);
  Key(Qt::Key_Backtab, Qt::ShiftModifier);
  EXPECT_EQ(Grid()->currentIndex(), Grid()->model()->index(0, 0));
  EXPECT_TRUE(BoxTexts(TKind::Error).isEmpty());
}

// Blocks of cells go to and from the clipboard as a spreadsheet exchanges them; pasted cells
// pass the checks of typed ones, refusals are named in one message, and a TAB from the
// clipboard never lands inside a cell.
TEST_F(RoomTableGridTest, CellsCopyAndPasteAsTabSeparatedText) {
  AddRows({"12|101|Smith|2|7", "3|102|Jones||"});
  Grid()->setFocus();
  Grid()->selectAll();
  Key(Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(QApplication::clipboard()->text(),
            QStringLiteral("12\t101\tSmith\t2\t7\n3\t102\tJones\t\t\n"));

  Key(Qt::Key_Insert);  // a new row, in its first cell
  Key(Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(GridRows().mid(2), QStringList({"12|101|Smith|2|7", "3|102|Jones||"}));

  // Into an open cell editor: the cells go to the grid, not into the text being typed.
  ClickCell(1, 1);
  Type(QStringLiteral("9"));
  QApplication::clipboard()->setText(QStringLiteral("77\t\"Zed\tO'Hara\"\t3\r\n"));
  Key(Qt::Key_V, Qt::ControlModifier);
  ASSERT_TRUE(WaitFor([&] { return GridRows().value(1).contains(QLatin1String("77")); }));
  EXPECT_EQ(GridRows().value(1), QStringLiteral("3|77|Zed O'Hara|3|"));

  // Refused cells keep the row's old values and are named once.
  QApplication::clipboard()->setText(QStringLiteral("200\t5\tBig\t9\n"));
  ClickCell(0, 0);
  Key(Qt::Key_V, Qt::ControlModifier);
  ASSERT_TRUE(WaitFor([&] { return !FBoxes.Shown.isEmpty(); }));
  EXPECT_EQ(GridRows().value(0), QStringLiteral("12|5|Big|2|7"));
  const QStringList errors = BoxTexts(TKind::Error);
  ASSERT_EQ(errors.size(), 1);
  EXPECT_TRUE(errors[0].contains(QStringLiteral("1, Address")) &&
              errors[0].contains(QStringLiteral("1, Router ID")))
      << errors[0].toStdString();
}

// Every edit of the grid changes the device data: the caption shows it, and New asks before
// dropping it.
TEST_F(RoomTableGridTest, GridEditsMarkTheDeviceChanged) {
  AddRows({"12|101|Smith|2|7", "3|102|Jones||"});
  FBoxes.FileNames = {FFolder.filePath(QStringLiteral("rooms.ddx"))};
  Run([&] { FFrame->SaveAs(); });
  ASSERT_FALSE(FFrame->DataChanged());
  EXPECT_FALSE(FForm->isWindowModified());

  ClickCell(1, 2);
  Type(QStringLiteral("Jonas"));
  Key(Qt::Key_Return);
  EXPECT_TRUE(FFrame->DataChanged());
  EXPECT_TRUE(FForm->isWindowModified());
  Run([&] { FFrame->Save(); });
  EXPECT_FALSE(FForm->isWindowModified());

  Find<QPushButton>("Btn_RT_Delete")->click();
  EXPECT_TRUE(FForm->isWindowModified());
  FBoxes.Answers = {TConfirmResult::No};
  Run([&] { FForm->findChild<QAction*>(QStringLiteral("MM_File_New"))->trigger(); });
  EXPECT_EQ(BoxTexts(TKind::YesNoCancel).size(), 1);
  EXPECT_TRUE(GridRows().isEmpty());
  EXPECT_FALSE(FForm->isWindowModified());
}

// The sort buttons and the column headers sort; a second press sorts the other way. Names
// and codes with numbers in them come in natural order, empty values last either way.
TEST_F(RoomTableGridTest, SortingTogglesAndKeepsNumbersInOrder) {
  AddRows({"3|A-10|Owner 10", "12|A-2|Owner 2", "1||", "7|a-1|owner 1"});
  const auto column = [&](int index) {
    QStringList values;
    for (const QString& row : GridRows()) {
      values << row.section(u'|', index, index);
    }
    return values;
  };
  const auto text = [](const QStringList& list) { return list.join(u',').toStdString(); };
  Find<QPushButton>("Btn_SortByName")->click();
  EXPECT_EQ(text(column(2)), "owner 1,Owner 2,Owner 10,");
  Find<QPushButton>("Btn_SortByName")->click();
  EXPECT_EQ(text(column(2)), "Owner 10,Owner 2,owner 1,");
  Find<QPushButton>("Btn_SortByRoomNo")->click();
  EXPECT_EQ(text(column(1)), "a-1,A-2,A-10,");

  QHeaderView* header = Grid()->horizontalHeader();
  const QPoint address(header->sectionViewportPosition(0) + 5, header->height() / 2);
  QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, address);
  EXPECT_EQ(text(column(0)), "1,3,7,12");
  QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, address);
  EXPECT_EQ(text(column(0)), "12,7,3,1");
}
