// The in-memory table: states, cursor, events, and the duplicate search.
#include <gtest/gtest.h>

#include <QStringList>

#include "data/MyField.h"
#include "data/MySimpleADODataset.h"

namespace {

// A card table like the card pages': UserCode, CardNo (required) and an integer key.
struct TCardTable {
  TMySimpleADODataset table;
  // Fields are added before CreateDataSet in the constructor, so the table is built with all
  // three.
  TField* key = table.AddField<TIntegerField>(QStringLiteral("Id"));
  TField* userCode = table.AddField<TWideStringField>(QStringLiteral("UserCode"), 10);
  TField* cardNo = table.AddField<TWideStringField>(QStringLiteral("CardNo"), 20);

  TCardTable() {
    cardNo->SetRequired(true);
    cardNo->SetDisplayLabel(QStringLiteral("Card No."));
    table.CreateDataSet();
  }
  // Appends one row with a key and a card number and posts it; UserCode stays null.
  void Add(int id, const QString& card) {
    table.Append();
    key->SetAsInteger(id);
    cardNo->SetAsString(card);
    table.Post();
  }
  // Walks from First to Eof, so it leaves the cursor past the last row.
  QStringList Cards() {
    QStringList cards;
    for (table.First(); !table.Eof(); table.Next()) {
      cards << cardNo->AsString();
    }
    return cards;
  }
};

// Returns the message of an EDatabaseError thrown by call, or an empty string when nothing is
// thrown; other exceptions pass through.
QString MessageOf(const std::function<void()>& call) {
  try {
    call();
  } catch (const EDatabaseError& error) {
    return error.Message();
  }
  return {};
}

TEST(DatasetTest, CreateDataSetBuildsAnEmptyOpenTable) {
  TMySimpleADODataset table;
  table.AddField<TIntegerField>(QStringLiteral("No"));
  table.AddField<TMyWideStringField>(QStringLiteral("Code"), 8);
  EXPECT_FALSE(table.Active());
  table.CreateDataSet();
  EXPECT_TRUE(table.Active());
  EXPECT_EQ(table.State(), TDataSetState::dsBrowse);
  EXPECT_EQ(table.RecordCount(), 0);
  EXPECT_TRUE(table.Eof());
  EXPECT_EQ(table.FieldCount(), 2);
  // Lookup ignores case ("code" finds "Code"), and indexes follow the order the fields were added.
  EXPECT_EQ(table.FieldByName(QStringLiteral("code"))->Index(), 1);
  EXPECT_EQ(MessageOf([&] { table.FieldByName(QStringLiteral("Nope")); }),
            QStringLiteral("Field 'Nope' not found"));
}

TEST(DatasetTest, CreateDataSetRefusesAnOpenTableAndUnsupportedKinds) {
  TCardTable t;
  t.Add(1, QStringLiteral("1"));
  // A second CreateDataSet on an open table throws, and the stored row stays.
  EXPECT_EQ(MessageOf([&] { t.table.CreateDataSet(); }),
            QStringLiteral("Cannot perform this operation on an open dataset"));
  EXPECT_EQ(t.table.RecordCount(), 1);

  TMySimpleADODataset odd;
  odd.AddField<TIntegerField>(QStringLiteral("No"));
  odd.AddField<TField>(QStringLiteral("Nested"), TFieldType::ftADT);
  // A field of kind ftADT has no column type, so the table is not opened at all.
  EXPECT_EQ(MessageOf([&] { odd.CreateDataSet(); }),
            QStringLiteral("No matching ADO data type for ftADT"));
  EXPECT_FALSE(odd.Active());
}

TEST(DatasetTest, CloseAndRecreateEmptiesTheTable) {
  TCardTable t;
  for (int i = 0; i < 5; ++i) {
    t.Add(i, QString::number(i));
  }
  t.table.Close();
  // Close empties the current field values.
  EXPECT_TRUE(t.cardNo->IsNull());
  t.table.CreateDataSet();
  // Recreating gives an empty table: the five rows did not survive Close.
  EXPECT_EQ(t.table.RecordCount(), 0);
  EXPECT_TRUE(t.table.Eof());
}

TEST(DatasetTest, InsertAppendPostCancelDelete) {
  TCardTable t;
  t.Add(1, QStringLiteral("A"));
  t.Add(2, QStringLiteral("C"));
  t.table.First();
  t.table.Next();  // on C
  // Insert places the new row before the cursor's row, C, so posting B gives A, B, C.
  t.table.Insert();
  EXPECT_EQ(t.table.State(), TDataSetState::dsInsert);
  EXPECT_EQ(t.table.RecordCount(), 2);  // not stored yet
  t.cardNo->SetAsString(QStringLiteral("B"));
  t.table.Post();
  EXPECT_EQ(t.Cards(), (QStringList{"A", "B", "C"}));

  // A cancelled insert leaves no row and puts the cursor back.
  t.table.GotoRecord(2);
  t.table.Append();
  // The cancelled Append leaves no row, and the cursor is back on C.
  t.table.Cancel();
  EXPECT_EQ(t.table.RecordCount(), 3);
  EXPECT_EQ(t.cardNo->AsString(), QStringLiteral("C"));

  // Delete while inserting discards the new row only.
  t.table.Append();
  // Delete while inserting drops only the unposted row.
  t.table.Delete();
  EXPECT_EQ(t.Cards(), (QStringList{"A", "B", "C"}));

  t.table.GotoRecord(1);
  // Deleting B moves the cursor to the row after it, C.
  t.table.Delete();
  EXPECT_EQ(t.cardNo->AsString(), QStringLiteral("C"));
  t.table.Delete();
  t.table.Delete();
  // The two deletes before this one removed C and A, so the table is empty and a fourth delete
  // throws.
  EXPECT_EQ(MessageOf([&] { t.table.Delete(); }),
            QStringLiteral("Cannot perform this operation on an empty dataset"));
  // Edit on an empty table starts a new record.
  t.table.Edit();
  EXPECT_EQ(t.table.State(), TDataSetState::dsInsert);
}

TEST(DatasetTest, EditingRules) {
  TCardTable t;
  t.Add(1, QStringLiteral("A"));
  // In browse mode no field can be set.
  EXPECT_EQ(MessageOf([&] { t.cardNo->SetAsString(QStringLiteral("X")); }),
            QStringLiteral("Dataset not in edit or insert mode"));

  // Moving on posts a pending edit; Cancel restores the stored values.
  t.table.Edit();
  t.cardNo->SetAsString(QStringLiteral("A2"));
  // Moving the cursor posts the pending edit, so A2 is stored.
  t.table.First();
  EXPECT_EQ(t.table.State(), TDataSetState::dsBrowse);
  EXPECT_EQ(t.cardNo->AsString(), QStringLiteral("A2"));
  t.table.Edit();
  t.cardNo->SetAsString(QStringLiteral("A3"));
  // Cancel goes back to the stored A2, not to the first value A.
  t.table.Cancel();
  EXPECT_EQ(t.cardNo->AsString(), QStringLiteral("A2"));

  // A required field must be filled before the record is stored.
  t.table.Append();
  // The message uses the display label "Card No.", and the failed post keeps the record in insert
  // mode.
  EXPECT_EQ(MessageOf([&] { t.table.Post(); }),
            QStringLiteral("Field 'Card No.' must have a value"));
  EXPECT_EQ(t.table.State(), TDataSetState::dsInsert);
  // An empty string counts as no value, and moving the cursor tries to post, so First throws the
  // same message.
  t.cardNo->SetAsString(QString());
  EXPECT_EQ(MessageOf([&] { t.table.First(); }),
            QStringLiteral("Field 'Card No.' must have a value"));
  t.table.Cancel();

  // Texts are cut to the field's size; read-only fields refuse values.
  t.table.Edit();
  // 13 characters are cut to the field size of 10.
  t.userCode->SetAsString(QStringLiteral("0123456789ABC"));
  EXPECT_EQ(t.userCode->AsString(), QStringLiteral("0123456789"));
  t.userCode->SetReadOnly(true);
  EXPECT_EQ(MessageOf([&] { t.userCode->SetAsString(QStringLiteral("1")); }),
            QStringLiteral("Field 'UserCode' cannot be modified"));
}

TEST(DatasetTest, EventsRunInOrderAndCanRefuse) {
  TCardTable t;
  QStringList log;
  // Makes a handler that logs name. log is captured by reference and the literal's pointer by
  // value, so each handler keeps its own name.
  auto note = [&](const char* name) {
    return [&log, name](TMySimpleADODataset&) { log << QString::fromLatin1(name); };
  };
  t.table.BeforeInsert = note("BeforeInsert");
  // The new record is already in insert mode here, so the handler can set fields.
  t.table.OnNewRecord = [&](TMySimpleADODataset&) {
    log << QStringLiteral("NewRecord");
    t.userCode->SetAsString(QStringLiteral("00"));
  };
  t.table.BeforePost = note("BeforePost");
  t.table.AfterPost = note("AfterPost");
  t.table.AfterEdit = note("AfterEdit");
  t.table.AfterDelete = note("AfterDelete");
  t.table.AfterOpen = note("AfterOpen");
  // The handler sets the field again from within itself. The second change sees 8 characters and
  // stops, so "1234567890" ends as "34567890".
  t.cardNo->OnChange = [&](TField& field) {
    // The card pages keep the last eight characters of a longer number.
    if (field.AsString().size() > 8) {
      field.SetAsString(field.AsString().right(8));
    }
  };

  t.Add(1, QStringLiteral("1234567890"));
  EXPECT_EQ(t.cardNo->AsString(), QStringLiteral("34567890"));
  EXPECT_EQ(t.userCode->AsString(), QStringLiteral("00"));
  t.table.Edit();
  t.table.Post();
  t.table.Delete();
  t.table.Close();
  t.table.CreateDataSet();
  // Add logs the insert and both post events; Edit and Post log AfterEdit and another post pair;
  // Delete logs AfterDelete. Close logs nothing, and CreateDataSet logs AfterOpen.
  EXPECT_EQ(log, (QStringList{"BeforeInsert", "NewRecord", "BeforePost", "AfterPost", "AfterEdit",
                              "BeforePost", "AfterPost", "AfterDelete", "AfterOpen"}));

  // A refusing BeforeInsert adds no row; a refusing BeforePost keeps the edit pending.
  t.table.BeforeInsert = [](TMySimpleADODataset&) { throw EDatabaseError("full"); };
  EXPECT_EQ(MessageOf([&] { t.table.Append(); }), QStringLiteral("full"));
  // The table was recreated empty, and the refused Append added nothing.
  EXPECT_EQ(t.table.RowCount(), 0);
  // A null handler is simply not called.
  t.table.BeforeInsert = nullptr;
  t.table.BeforePost = [](TMySimpleADODataset&) { throw EDatabaseError("dup"); };
  t.table.Append();
  t.cardNo->SetAsString(QStringLiteral("1"));
  EXPECT_EQ(MessageOf([&] { t.table.Post(); }), QStringLiteral("dup"));
  EXPECT_EQ(t.table.State(), TDataSetState::dsInsert);
}

TEST(DatasetTest, UnderFindRecordLooksAtTheFirstHolderOnly) {
  TCardTable t;
  // An empty table never matches.
  EXPECT_FALSE(t.table.UnderFindRecord(QStringLiteral("CardNo"), QStringLiteral("X"), {}, {}));
  t.Add(1, QStringLiteral("X"));
  t.Add(2, QStringLiteral("X"));
  t.Add(3, QStringLiteral("O'Neil"));
  const QString card = QStringLiteral("CardNo");
  const QString id = QStringLiteral("Id");
  EXPECT_TRUE(t.table.UnderFindRecord(card, QStringLiteral("X"), {}, {}));
  EXPECT_FALSE(t.table.UnderFindRecord(card, QStringLiteral("Y"), {}, {}));
  // Key 1 is the first holder itself, so the later holder is not looked at.
  EXPECT_FALSE(t.table.UnderFindRecord(card, QStringLiteral("X"), id, QStringLiteral("1")));
  EXPECT_TRUE(t.table.UnderFindRecord(card, QStringLiteral("X"), id, QStringLiteral("3")));
  // Same rule with an integer key: key 1 owns the first holder, so false; key 2 does not, so true.
  EXPECT_FALSE(t.table.UnderFindRecord2(card, QStringLiteral("X"), id, 1));
  EXPECT_TRUE(t.table.UnderFindRecord2(card, QStringLiteral("X"), id, 2));
  // An apostrophe is an ordinary character.
  EXPECT_TRUE(t.table.UnderFindRecord(card, QStringLiteral("O'Neil"), {}, {}));
  // The whole value is compared, so "O'" does not match "O'Neil".
  EXPECT_FALSE(t.table.UnderFindRecord(card, QStringLiteral("O'"), {}, {}));
}

TEST(DatasetTest, UnderFindRecordKeepsTheCursorAndSeesOnlyStoredValues) {
  TCardTable t;
  t.Add(1, QStringLiteral("A"));
  t.Add(2, QStringLiteral("B"));
  t.Add(3, QStringLiteral("C"));
  t.table.GotoRecord(1);
  EXPECT_TRUE(t.table.UnderFindRecord(QStringLiteral("CardNo"), QStringLiteral("C"), {}, {}));
  // The search leaves the cursor on the row it started from.
  EXPECT_EQ(t.table.CurrentRecord(), 1);

  // The row being edited is searched with its stored value, not the pending one.
  t.table.Edit();
  t.cardNo->SetAsString(QStringLiteral("Z"));
  // The pending Z is not stored yet, so it is not found, while the stored B of the same row is.
  EXPECT_FALSE(t.table.UnderFindRecord(QStringLiteral("CardNo"), QStringLiteral("Z"), {}, {}));
  EXPECT_TRUE(t.table.UnderFindRecord(QStringLiteral("CardNo"), QStringLiteral("B"), {}, {}));
  EXPECT_EQ(t.cardNo->AsString(), QStringLiteral("Z"));
  t.table.Cancel();

  // After running off the end the cursor stays where the search stopped.
  t.table.Last();
  t.table.Next();
  // Started from Eof, the cursor stays on row 0, where A was found, and is no longer at Eof.
  EXPECT_TRUE(t.table.UnderFindRecord(QStringLiteral("CardNo"), QStringLiteral("A"), {}, {}));
  EXPECT_EQ(t.table.CurrentRecord(), 0);
  EXPECT_FALSE(t.table.Eof());
}

TEST(DatasetTest, OtherColumnKindsConvert) {
  TMySimpleADODataset table;
  TField* online = table.AddField<TIntegerField>(QStringLiteral("Online"));
  TField* voltage = table.AddField<TField>(QStringLiteral("WorkVoltage"), TFieldType::ftFloat);
  TField* selected = table.AddField<TField>(QStringLiteral("Selected"), TFieldType::ftBoolean);
  TField* memo = table.AddField<TField>(QStringLiteral("Memo"), TFieldType::ftWideMemo);
  table.CreateDataSet();
  table.Append();
  // An integer field parses text, so "2" is stored as 2.
  online->SetAsString(QStringLiteral("2"));
  voltage->SetAsFloat(12.5);
  selected->SetAsBoolean(true);
  memo->SetAsString(QString(5000, QLatin1Char('m')));
  table.Post();
  EXPECT_EQ(online->AsInteger(), 2);
  EXPECT_DOUBLE_EQ(voltage->AsFloat(), 12.5);
  EXPECT_TRUE(selected->AsBoolean());
  // The memo keeps all 5000 characters; only sized text fields cut their values.
  EXPECT_EQ(memo->AsString().size(), 5000);
  table.Edit();
  EXPECT_EQ(MessageOf([&] { online->SetAsString(QStringLiteral("x")); }),
            QStringLiteral("'x' is not a valid value for field 'Online'"));
  // Empty text makes the integer field null instead of failing.
  online->SetAsString(QString());
  EXPECT_TRUE(online->IsNull());
}

}  // namespace
