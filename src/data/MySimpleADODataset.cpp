/*
 * Implements the in-memory table: adding fields, opening and closing, cursor movement, the insert,
 * edit, post and cancel cycle, and a lookup for duplicate values. Records are QVariant vectors
 * indexed by each field's Index, kept beside FColumns, which CreateDataSet builds from the fields.
 * FCurrent, FState, FEditBackup and FCurrentBeforeInsert together describe a pending change, and
 * navigation posts that change first through CheckBrowseMode. Fields read and write through
 * CurrentValue and WriteFieldValue, and each row change is bracketed by the signals a view listens
 * to.
 */
#include "data/MySimpleADODataset.h"

#include <limits>

#include "data/FieldTexts.h"

namespace {
[[noreturn]] void Raise(const char* message) {
  throw EDatabaseError(QString::fromUtf8(message));
}

void Fire(const TDataSetNotifyEvent& event, TMySimpleADODataset& dataSet) {
  if (event) {
    event(dataSet);
  }
}
}  // namespace

TMySimpleADODataset::TMySimpleADODataset(QObject* owner) : QObject(owner) {}

TMySimpleADODataset::~TMySimpleADODataset() = default;

void TMySimpleADODataset::AdoptField(std::unique_ptr<TField> field) {
  if (Active()) {
    Raise(FieldTexts::kDataSetOpen);
  }
  if (FindField(field->FieldName()) != nullptr) {
    throw EDatabaseError(FormatFieldText(FieldTexts::kDuplicateField, field->FieldName()));
  }
  // The index given is the field's position in FFields, which is also its position in every record
  // vector and in FColumns.
  field->Bind(this, FieldCount());
  FFields.push_back(std::move(field));
}

TField* TMySimpleADODataset::FindField(const QString& fieldName) const {
  for (const auto& field : FFields) {
    if (field->FieldName().compare(fieldName, Qt::CaseInsensitive) == 0) {
      return field.get();
    }
  }
  return nullptr;
}

TField* TMySimpleADODataset::FieldByName(const QString& fieldName) const {
  TField* field = FindField(fieldName);
  if (field == nullptr) {
    throw EDatabaseError(FormatFieldText(FieldTexts::kFieldNotFound, fieldName));
  }
  return field;
}

void TMySimpleADODataset::CreateDataSet() {
  if (Active()) {
    Raise(FieldTexts::kDataSetOpen);
  }
  // Columns are built aside first, so a refused field kind throws before any state changes and the
  // table stays closed.
  std::vector<TColumn> columns;
  columns.reserve(FFields.size());
  for (const auto& field : FFields) {
    const auto kind = StorageOf(field->DataType());
    if (!kind) {
      throw EDatabaseError(
          FormatFieldText(FieldTexts::kNoMatchingType, FieldTypeName(field->DataType())));
    }
    // A long kind declared with size 0 gets INT_MAX as its size. Every other field keeps its
    // declared size, including 0.
    const bool unlimited = IsLongKind(field->DataType()) && field->Size() == 0;
    columns.push_back({*kind, unlimited ? std::numeric_limits<int>::max() : field->Size()});
  }
  emit AboutToReset();
  FColumns = std::move(columns);
  FRecords.clear();
  FState = TDataSetState::dsBrowse;
  FCurrent = -1;
  FEof = FBof = true;
  FBeyond = false;
  emit Reset();
  Fire(AfterOpen, *this);
}

void TMySimpleADODataset::Close() {
  if (!Active()) {
    return;
  }
  emit AboutToReset();
  FRecords.clear();
  FEditBackup.clear();
  FState = TDataSetState::dsInactive;
  FCurrent = -1;
  FEof = FBof = true;
  FBeyond = false;
  emit Reset();
}

void TMySimpleADODataset::CheckActive() const {
  if (!Active()) {
    Raise(FieldTexts::kDataSetClosed);
  }
}

int TMySimpleADODataset::RecordCount() const {
  // While inserting, the new row is already in FRecords and is subtracted here. So 3 rows during
  // an insert count as 2 records.
  return RowCount() - (FState == TDataSetState::dsInsert ? 1 : 0);
}

void TMySimpleADODataset::MoveTo(int index) {
  FCurrent = index;
  FBof = FEof = FBeyond = false;
}

void TMySimpleADODataset::GotoRecord(int index) {
  CheckActive();
  CheckBrowseMode();
  if (index < 0 || index >= RowCount()) {
    throw EDatabaseError(FormatFieldText(FieldTexts::kNoSuchRecord, QString::number(index)));
  }
  MoveTo(index);
}

void TMySimpleADODataset::First() {
  CheckActive();
  CheckBrowseMode();
  if (IsEmpty()) {
    FCurrent = -1;
    FEof = FBof = true;
    return;
  }
  MoveTo(0);
  FBof = true;
}

void TMySimpleADODataset::Last() {
  CheckActive();
  CheckBrowseMode();
  if (IsEmpty()) {
    FCurrent = -1;
    FEof = FBof = true;
    return;
  }
  MoveTo(RowCount() - 1);
  FEof = true;
}

void TMySimpleADODataset::Next() {
  CheckActive();
  CheckBrowseMode();
  // At the end the cursor stays on the last record; only Eof and FBeyond change.
  if (FCurrent + 1 < RowCount()) {
    MoveTo(FCurrent + 1);
  } else {
    FEof = true;
    FBeyond = true;
  }
}

void TMySimpleADODataset::Prior() {
  CheckActive();
  CheckBrowseMode();
  if (FCurrent > 0) {
    MoveTo(FCurrent - 1);
  } else {
    FBof = true;
    FBeyond = true;
  }
}

void TMySimpleADODataset::Insert() {
  CheckActive();
  CheckBrowseMode();
  // The new row takes the current index and pushes the current record down. With no current
  // record, the new row goes first.
  StartNewRecord(FCurrent < 0 ? 0 : FCurrent);
}

void TMySimpleADODataset::Append() {
  CheckActive();
  CheckBrowseMode();
  StartNewRecord(RowCount());
}

void TMySimpleADODataset::StartNewRecord(int position) {
  // BeforeInsert runs before anything changes, so a throw from it leaves the table untouched.
  Fire(BeforeInsert, *this);
  emit AboutToInsertRow(position);
  FRecords.insert(FRecords.begin() + position, TRecord(FFields.size()));
  // This is saved before MoveTo so that Cancel can return to the record that was current.
  FCurrentBeforeInsert = FCurrent;
  FState = TDataSetState::dsInsert;
  MoveTo(position);
  emit RowInserted(position);
  try {
    for (const auto& field : FFields) {
      field->AssignDefaultValue();
    }
    Fire(OnNewRecord, *this);
  } catch (...) {
    Cancel();
    throw;
  }
}

void TMySimpleADODataset::Edit() {
  CheckActive();
  if (FState == TDataSetState::dsEdit || FState == TDataSetState::dsInsert) {
    return;
  }
  if (IsEmpty()) {
    Insert();
    return;
  }
  if (FCurrent < 0) {
    MoveTo(0);
  }
  // The whole record is copied, so Cancel can put back every field and StoredValue can report the
  // old values in the meantime.
  FEditBackup = FRecords.at(FCurrent);
  FState = TDataSetState::dsEdit;
  FEof = FBof = FBeyond = false;
  Fire(AfterEdit, *this);
}

void TMySimpleADODataset::CheckRequiredFields() const {
  for (const auto& field : FFields) {
    if (field->Required() && FRecords.at(FCurrent).at(field->Index()).isNull()) {
      throw EDatabaseError(FormatFieldText(FieldTexts::kFieldRequired, field->DisplayName()));
    }
  }
}

void TMySimpleADODataset::Post() {
  CheckActive();
  if (FState != TDataSetState::dsEdit && FState != TDataSetState::dsInsert) {
    return;
  }
  // BeforePost and the required-field check run while the state is still edit or insert. A throw
  // from either leaves the change pending for a later Post or Cancel.
  Fire(BeforePost, *this);
  CheckRequiredFields();
  FState = TDataSetState::dsBrowse;
  FEditBackup.clear();
  emit RowChanged(FCurrent);
  Fire(AfterPost, *this);
}

void TMySimpleADODataset::CheckBrowseMode() {
  if (FState == TDataSetState::dsEdit || FState == TDataSetState::dsInsert) {
    // A Post that throws stops the caller too, so the cursor never leaves a record that failed to
    // post.
    Post();
  }
}

void TMySimpleADODataset::Cancel() {
  if (FState == TDataSetState::dsEdit) {
    FRecords.at(FCurrent) = std::move(FEditBackup);
    FEditBackup.clear();
    FState = TDataSetState::dsBrowse;
    emit RowChanged(FCurrent);
  } else if (FState == TDataSetState::dsInsert) {
    const int row = FCurrent;
    emit AboutToRemoveRow(row);
    FRecords.erase(FRecords.begin() + row);
    FState = TDataSetState::dsBrowse;
    // Example: with 3 rows and current 2, Append adds row 3. Cancel erases that row, and current
    // is 2 again. If no rows are left, current is -1 and both ends are set.
    FCurrent = FCurrentBeforeInsert;
    if (FCurrent >= RowCount()) {
      FCurrent = RowCount() - 1;
    }
    FBof = FEof = FCurrent < 0;
    FBeyond = false;
    emit RowRemoved(row);
  }
}

void TMySimpleADODataset::Delete() {
  CheckActive();
  if (FState == TDataSetState::dsInsert) {
    Cancel();
    return;
  }
  if (IsEmpty()) {
    Raise(FieldTexts::kDataSetEmpty);
  }
  if (FState == TDataSetState::dsEdit) {
    // A pending edit is undone first, so the state is browse again when the row is removed.
    Cancel();
  }
  const int row = FCurrent < 0 ? 0 : FCurrent;
  emit AboutToRemoveRow(row);
  FRecords.erase(FRecords.begin() + row);
  if (IsEmpty()) {
    FCurrent = -1;
    FEof = FBof = true;
    FBeyond = false;
  } else {
    // The cursor keeps its index, or moves to the new last record; deleting index 2 of 3 leaves
    // current 1.
    MoveTo(std::min(row, RowCount() - 1));
  }
  emit RowRemoved(row);
  Fire(AfterDelete, *this);
}

QVariant TMySimpleADODataset::CurrentValue(int fieldIndex) const {
  if (!Active() || FCurrent < 0) {
    return {};
  }
  return FRecords.at(FCurrent).at(fieldIndex);
}

void TMySimpleADODataset::WriteFieldValue(TField& field, const QVariant& value) {
  CheckActive();
  if (FState != TDataSetState::dsEdit && FState != TDataSetState::dsInsert) {
    Raise(FieldTexts::kNotEditing);
  }
  if (field.ReadOnly()) {
    throw EDatabaseError(FormatFieldText(FieldTexts::kFieldReadOnly, field.DisplayName()));
  }
  const TColumn& column = FColumns.at(field.Index());
  // The cell receives whatever NormalizeFieldValue returns for the column's kind and size.
  FRecords.at(FCurrent).at(field.Index()) =
      NormalizeFieldValue(field, column.Kind, column.Size, value);
  emit RowChanged(FCurrent);
  // OnChange runs after the value is stored and the view has been told, so the handler reads the
  // new value.
  if (field.OnChange) {
    field.OnChange(field);
  }
}

const QVariant* TMySimpleADODataset::StoredValue(int record, int fieldIndex) const {
  // For the current record a pending change is hidden, so a search never matches a value that is
  // still being typed.
  if (record == FCurrent) {
    if (FState == TDataSetState::dsInsert) {
      return nullptr;
    }
    if (FState == TDataSetState::dsEdit) {
      return &FEditBackup.at(fieldIndex);
    }
  }
  return &FRecords[record][fieldIndex];
}

template <class KeyMatch>
bool TMySimpleADODataset::FindOther(const QString& fieldName, const QString& value,
                                    const QString& keyField, KeyMatch keyMatches) {
  CheckActive();
  // Values are compared as they stand; the value is never turned into a search expression,
  // so any character, an apostrophe included, is an ordinary one.
  const TField* field = FieldByName(fieldName);
  const TField* key = keyField.isEmpty() ? nullptr : FieldByName(keyField);
  // A cursor on a record, and not past either end, is a position to keep. Only otherwise, and only
  // while browsing, does the search move the cursor.
  const bool remembered = FCurrent >= 0 && !FBeyond;
  for (int record = 0; record < RowCount(); ++record) {
    const QVariant* stored = StoredValue(record, field->Index());
    // The record being inserted yields nullptr and is skipped. The comparison uses the string form
    // and is case-sensitive.
    if (stored == nullptr || stored->isNull() || stored->toString() != value) {
      continue;
    }
    if (!remembered && FState == TDataSetState::dsBrowse) {
      MoveTo(record);
    }
    // A record found here is a stored one, so its key pointer is never null. Example: if Name
    // "Ann" is found in the record with Id 7, the result is false for KeyValue 7, the record
    // itself, and true for 8.
    return key == nullptr || !keyMatches(*StoredValue(record, key->Index()));
  }
  return false;
}

bool TMySimpleADODataset::UnderFindRecord(const QString& FieldName, const QString& Value,
                                          const QString& KeyField, const QString& KeyValue) {
  return FindOther(FieldName, Value, KeyField,
                   [&](const QVariant& key) { return key.toString() == KeyValue; });
}

bool TMySimpleADODataset::UnderFindRecord2(const QString& FieldName, const QString& Value,
                                           const QString& KeyField, int KeyValue) {
  return FindOther(FieldName, Value, KeyField, [&](const QVariant& key) {
    bool ok = false;
    const int number = key.toInt(&ok);
    // A key that does not convert to an integer counts as 0, so a null key matches KeyValue 0.
    return (ok ? number : 0) == KeyValue;
  });
}
