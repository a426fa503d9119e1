#include <QPushButton>

#include "WorkFrameFixture.h"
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
  EXPECT_FALSE(FFrame->DataChanged());  // grid edits are not editor changes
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

// Text typed into a number box outside its range never reaches the device object.
TEST_F(RoomTablePageTest, OutOfRangeTypingKeepsTheBoxValue) {
  auto* monTime = Find<QSpinBox>("Edit_MonTime");
  monTime->setValue(40);
  for (const char* typed : {"5", "700", "abc"}) {
    monTime->findChild<QLineEdit*>()->setText(QLatin1String(typed));
    FFrame->Btn_ParameterDownloadClick();
    EXPECT_EQ(FFrame->Device().MonTime(), 40) << typed;
  }
}
