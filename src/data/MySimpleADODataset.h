#pragma once

#include <QObject>
#include <QString>
#include <QVariant>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "data/DataErrors.h"
#include "data/Field.h"
#include "data/FieldType.h"

enum class TDataSetState { dsInactive, dsBrowse, dsEdit, dsInsert };

class TMySimpleADODataset;
using TDataSetNotifyEvent = std::function<void(TMySimpleADODataset& DataSet)>;

// An in-memory table: records in insertion order, one current record, and the usual states
// (closed, browsing, editing, inserting). Its columns are the field objects added to it.
//
// Moving the cursor, starting a new record or editing another one first posts a pending
// edit, so a value is never lost by moving on. A record being inserted is already a row of
// the table (so a view shows it) but counts as stored only after Post.
//
// The signals report row changes in the order a Qt item model needs them; rows are all
// records including one being inserted.
class TMySimpleADODataset : public QObject {
  Q_OBJECT

 public:
  explicit TMySimpleADODataset(QObject* owner = nullptr);
  ~TMySimpleADODataset() override;

  // Adds a field (only while closed); the table owns it.
  template <class F, class... Args>
  F* AddField(Args&&... args) {
    auto field = std::make_unique<F>(std::forward<Args>(args)...);
    F* raw = field.get();
    AdoptField(std::move(field));
    return raw;
  }
  int FieldCount() const { return static_cast<int>(FFields.size()); }
  TField* Fields(int index) const { return FFields.at(index).get(); }
  TField* FindField(const QString& fieldName) const;
  // As FindField, but an unknown name throws EDatabaseError.
  TField* FieldByName(const QString& fieldName) const;

  // Builds an empty table from the fields and opens it; throws on an open table or a field
  // of a kind the table cannot hold (the table then stays closed).
  void CreateDataSet();
  bool Active() const { return FState != TDataSetState::dsInactive; }
  // Discards every record and a pending edit.
  void Close();
  TDataSetState State() const { return FState; }

  // Stored records (a record being inserted is not counted).
  int RecordCount() const;
  bool IsEmpty() const { return RecordCount() == 0; }
  bool Eof() const { return FEof; }
  bool Bof() const { return FBof; }
  // Index of the current record from 0, or -1 when there is none.
  int CurrentRecord() const { return FCurrent; }
  void GotoRecord(int index);
  void First();
  void Next();
  void Prior();
  // Goes to the last record; Eof is then true, as after running off the end.
  void Last();

  // Starts a new record before the current one (Insert) or at the end (Append).
  void Insert();
  void Append();
  // Starts editing the current record; on an empty table starts inserting instead.
  void Edit();
  // Stores the record being edited or inserted; nothing to do while browsing.
  void Post();
  // Drops the edit, or the record being inserted.
  void Cancel();
  // Removes the current record; discards a record being inserted.
  void Delete();
  // Posts a pending edit.
  void CheckBrowseMode();

  // True when a stored record other than the one whose KeyField holds KeyValue holds Value
  // in FieldName. Only the first record holding Value is looked at. An empty KeyField makes
  // any holder count. The current record stays current; after running off the end the
  // cursor moves to the record found.
  bool UnderFindRecord(const QString& FieldName, const QString& Value, const QString& KeyField,
                       const QString& KeyValue);
  bool UnderFindRecord2(const QString& FieldName, const QString& Value, const QString& KeyField,
                        int KeyValue);

  // Rows as a view sees them: every record, including one being inserted.
  int RowCount() const { return static_cast<int>(FRecords.size()); }
  QVariant RowValue(int row, int fieldIndex) const { return FRecords.at(row).at(fieldIndex); }

  TDataSetNotifyEvent BeforeInsert;
  TDataSetNotifyEvent BeforePost;
  TDataSetNotifyEvent AfterPost;
  TDataSetNotifyEvent AfterEdit;
  TDataSetNotifyEvent AfterDelete;
  TDataSetNotifyEvent AfterOpen;
  TDataSetNotifyEvent OnNewRecord;

 signals:
  void AboutToReset();
  void Reset();
  void AboutToInsertRow(int row);
  void RowInserted(int row);
  void AboutToRemoveRow(int row);
  void RowRemoved(int row);
  void RowChanged(int row);

 private:
  friend class TField;
  struct TColumn {
    TStorageKind Kind;
    int Size;
  };
  using TRecord = std::vector<QVariant>;

  void AdoptField(std::unique_ptr<TField> field);
  void CheckActive() const;
  QVariant CurrentValue(int fieldIndex) const;
  void WriteFieldValue(TField& field, const QVariant& value);
  void StartNewRecord(int position);
  void CheckRequiredFields() const;
  void MoveTo(int index);
  // Value of a field in a record as stored: the value before a pending edit, nothing for a
  // record being inserted.
  const QVariant* StoredValue(int record, int fieldIndex) const;
  template <class KeyMatch>
  bool FindOther(const QString& fieldName, const QString& value, const QString& keyField,
                 KeyMatch keyMatches);

  std::vector<std::unique_ptr<TField>> FFields;
  std::vector<TColumn> FColumns;
  std::vector<TRecord> FRecords;
  TDataSetState FState = TDataSetState::dsInactive;
  int FCurrent = -1;
  bool FEof = true;
  bool FBof = true;
  // The cursor ran past the last or before the first record: no record is current in the
  // sense of the search, which then leaves the cursor on what it found.
  bool FBeyond = false;
  TRecord FEditBackup;
  int FCurrentBeforeInsert = -1;
};
