// A view's edits go through the fields: refused values are reported and not taken.
#include <gtest/gtest.h>

#include "data/DatasetTableModel.h"
#include "data/MyField.h"

namespace {

// Members are built in declaration order: the table, then its fields, then the model over the
// table with its fields in place. errors gathers every FieldError message the model emits.
struct TRoomTable {
  TMySimpleADODataset table;
  TMyIntegerField* addr = table.AddField<TMyIntegerField>(QStringLiteral("RoomAddr"));
  TMyWideStringField* name = table.AddField<TMyWideStringField>(QStringLiteral("UserName"), 20);
  // Hidden fields get no column, so the model shows only RoomAddr and UserName.
  TWideStringField* id = table.AddField<TWideStringField>(QStringLiteral("id"), 50);
  TDatasetTableModel model{&table};
  QStringList errors;

  TRoomTable() {
    addr->SetMinValue(1);
    addr->SetMaxValue(128);
    addr->SetDisplayLabel(QStringLiteral("Address"));
    id->SetVisible(false);
    // Connected before any edit, so every message lands in errors.
    QObject::connect(&model, &TDatasetTableModel::FieldError,
                     [this](const QString& message) { errors << message; });
    table.CreateDataSet();
    for (int i = 1; i <= 2; ++i) {
      table.Append();
      addr->SetAsInteger(i);
      name->SetAsString(QStringLiteral("Flat %1").arg(i));
      table.Post();
    }
  }
};

TEST(DatasetTableModelTest, ShowsVisibleFieldsAndRows) {
  TRoomTable t;
  EXPECT_EQ(t.model.columnCount(), 2);
  EXPECT_EQ(t.model.rowCount(), 2);
  // The header uses the display label when one is set and the field name otherwise.
  EXPECT_EQ(t.model.headerData(0, Qt::Horizontal).toString(), QStringLiteral("Address"));
  EXPECT_EQ(t.model.headerData(1, Qt::Horizontal).toString(), QStringLiteral("UserName"));
  EXPECT_EQ(t.model.data(t.model.index(1, 1)).toString(), QStringLiteral("Flat 2"));

  // A row being inserted is shown; cancelling it removes it again.
  int inserted = 0;
  int removed = 0;
  QObject::connect(&t.model, &QAbstractItemModel::rowsInserted, [&] { ++inserted; });
  QObject::connect(&t.model, &QAbstractItemModel::rowsRemoved, [&] { ++removed; });
  // The row is appended on the table, not through the model; the model still reports it, and
  // revert cancels it with a matching removal.
  t.table.Append();
  EXPECT_EQ(t.model.rowCount(), 3);
  t.model.revert();
  EXPECT_EQ(t.model.rowCount(), 2);
  EXPECT_EQ(inserted, 1);
  EXPECT_EQ(removed, 1);

  t.table.Close();
  // A closed table shows no rows.
  EXPECT_EQ(t.model.rowCount(), 0);
}

TEST(DatasetTableModelTest, EditsPassTheFieldChecks) {
  TRoomTable t;
  // 200 is outside 1..128, so setData returns false, the field's message is emitted and the shown
  // value stays 1.
  EXPECT_FALSE(t.model.setData(t.model.index(0, 0), QStringLiteral("200")));
  EXPECT_EQ(t.errors, QStringList{QStringLiteral("Field [Address] illegal range of input")});
  EXPECT_EQ(t.model.data(t.model.index(0, 0)).toString(), QStringLiteral("1"));

  EXPECT_TRUE(t.model.setData(t.model.index(0, 0), QStringLiteral("7")));
  // An accepted edit leaves the table in edit mode until it is submitted.
  EXPECT_EQ(t.table.State(), TDataSetState::dsEdit);
  // Editing another row posts the first one.
  EXPECT_TRUE(t.model.setData(t.model.index(1, 1), QStringLiteral("Smith")));
  EXPECT_TRUE(t.model.submit());
  EXPECT_EQ(t.table.State(), TDataSetState::dsBrowse);
  t.table.First();
  EXPECT_EQ(t.addr->AsInteger(), 7);
  t.table.Next();
  EXPECT_EQ(t.name->AsString(), QStringLiteral("Smith"));

  // A refused post is reported and the edit stays pending.
  t.table.BeforePost = [](TMySimpleADODataset&) { throw EDatabaseError("no"); };
  EXPECT_TRUE(t.model.setData(t.model.index(0, 1), QStringLiteral("Jones")));
  EXPECT_FALSE(t.model.submit());
  EXPECT_EQ(t.errors.last(), QStringLiteral("no"));
  t.model.revert();
  // revert cancels the pending "Jones", so the stored value shows again.
  EXPECT_EQ(t.model.data(t.model.index(0, 1)).toString(), QStringLiteral("Flat 1"));
}

// The model is built on a table that is destroyed before it; afterwards it reports no columns, no
// rows and no flags.
TEST(DatasetTableModelTest, OutlivesItsTable) {
  auto table = std::make_unique<TMySimpleADODataset>();
  table->AddField<TIntegerField>(QStringLiteral("No"));
  table->CreateDataSet();
  TDatasetTableModel model(table.get());
  EXPECT_EQ(model.columnCount(), 1);
  table.reset();
  EXPECT_EQ(model.columnCount(), 0);
  EXPECT_EQ(model.rowCount(), 0);
  EXPECT_EQ(model.flags(model.index(0, 0)), Qt::NoItemFlags);
}

}  // namespace
