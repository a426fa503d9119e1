/*
 * Presents a TMySimpleADODataset to Qt views. The constructor ties the table's reset, insert,
 * remove and change signals to the matching begin and end calls. Rebuild keeps FColumns as the
 * visible fields in field order, and cell reads and writes go through those fields. FBulk counts
 * open BeginBulk calls: while it is above zero every forwarded signal is dropped, and the last
 * EndBulk resets the view once. Writes run inside Guarded, so a refusal becomes a FieldError
 * signal.
 */
#include "data/DatasetTableModel.h"

TDatasetTableModel::TDatasetTableModel(TMySimpleADODataset* dataSet, QObject* parent)
    : QAbstractTableModel(parent), FDataSet(dataSet) {
  Rebuild();
  // Each begin call here is matched by the end call in the next handler. Both test FBulk, so
  // inside a bulk section neither runs, and BeginBulk's reset covers the change.
  connect(dataSet, &TMySimpleADODataset::AboutToReset, this, [this] {
    if (FBulk == 0) {
      beginResetModel();
    }
  });
  connect(dataSet, &TMySimpleADODataset::Reset, this, [this] {
    if (FBulk == 0) {
      Rebuild();
      endResetModel();
    }
  });
  connect(dataSet, &TMySimpleADODataset::AboutToInsertRow, this, [this](int row) {
    if (FBulk == 0) {
      beginInsertRows({}, row, row);
    }
  });
  connect(dataSet, &TMySimpleADODataset::RowInserted, this, [this] {
    if (FBulk == 0) {
      endInsertRows();
    }
  });
  connect(dataSet, &TMySimpleADODataset::AboutToRemoveRow, this, [this](int row) {
    if (FBulk == 0) {
      beginRemoveRows({}, row, row);
    }
  });
  connect(dataSet, &TMySimpleADODataset::RowRemoved, this, [this] {
    if (FBulk == 0) {
      endRemoveRows();
    }
  });
  // A table that goes first leaves an empty model, never columns of fields that are gone.
  connect(dataSet, &QObject::destroyed, this, [this] {
    // Runs whatever FBulk is and clears FColumns, so no TField pointer of the destroyed table
    // stays reachable through ColumnField.
    beginResetModel();
    FColumns.clear();
    endResetModel();
  });
  connect(dataSet, &TMySimpleADODataset::RowChanged, this, [this](int row) {
    // With no visible columns the last column would be -1, so no dataChanged is sent.
    if (FBulk == 0 && !FColumns.empty()) {
      emit dataChanged(index(row, 0), index(row, static_cast<int>(FColumns.size()) - 1));
    }
  });
}

// Column numbers differ from field indexes once a field is hidden, which is why data reads through
// field->Index().
void TDatasetTableModel::Rebuild() {
  FColumns.clear();
  if (FDataSet == nullptr) {
    return;
  }
  for (int i = 0; i < FDataSet->FieldCount(); ++i) {
    if (FDataSet->Fields(i)->Visible()) {
      FColumns.push_back(FDataSet->Fields(i));
    }
  }
}

void TDatasetTableModel::BeginBulk() {
  // Only the outermost BeginBulk starts the reset; inner pairs only count.
  if (FBulk++ == 0) {
    beginResetModel();
  }
}

void TDatasetTableModel::EndBulk() {
  // Only the call that brings FBulk back to 0 rebuilds the columns, so a field shown or hidden
  // during the bulk section appears at that point.
  if (--FBulk == 0) {
    Rebuild();
    endResetModel();
  }
}

TField* TDatasetTableModel::ColumnField(int column) const {
  return column >= 0 && column < columnCount() ? FColumns[column] : nullptr;
}

int TDatasetTableModel::rowCount(const QModelIndex& parent) const {
  // A closed or destroyed table has no rows.
  return parent.isValid() || FDataSet == nullptr || !FDataSet->Active() ? 0 : FDataSet->RowCount();
}

int TDatasetTableModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(FColumns.size());
}

bool TDatasetTableModel::IsBoolean(const TField* field) const {
  return field->DataType() == TFieldType::ftBoolean;
}

bool TDatasetTableModel::IsInsertingRow(int row) const {
  // The row being inserted is the table's current record while its state is dsInsert. Fields may
  // allow different changes for it through CanModifyFor.
  return FDataSet->State() == TDataSetState::dsInsert && FDataSet->CurrentRecord() == row;
}

QVariant TDatasetTableModel::data(const QModelIndex& index, int role) const {
  const TField* field = ColumnField(index.column());
  // A row at or past rowCount gives no data, so a view holding an older count never reads outside
  // the table.
  if (field == nullptr || index.row() < 0 || index.row() >= rowCount()) {
    return {};
  }
  const QVariant value = FDataSet->RowValue(index.row(), field->Index());
  switch (role) {
    case Qt::DisplayRole:
      // Boolean columns show no text, only the check box given for CheckStateRole.
      return IsBoolean(field) ? QVariant() : QVariant(field->DisplayTextOf(value));
    case Qt::EditRole:
      return field->EditTextOf(value);
    case Qt::CheckStateRole:
      if (IsBoolean(field)) {
        return value.toBool() ? Qt::Checked : Qt::Unchecked;
      }
      return {};
    case Qt::TextAlignmentRole:
      return static_cast<int>(field->Alignment());
    default:
      return {};
  }
}

QVariant TDatasetTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation == Qt::Horizontal && role == Qt::DisplayRole) {
    const TField* field = ColumnField(section);
    return field != nullptr ? QVariant(field->DisplayName()) : QVariant();
  }
  return QAbstractTableModel::headerData(section, orientation, role);
}

Qt::ItemFlags TDatasetTableModel::flags(const QModelIndex& index) const {
  const TField* field = ColumnField(index.column());
  if (field == nullptr) {
    return Qt::NoItemFlags;
  }
  Qt::ItemFlags result = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
  // A cell is editable only when the model is not read-only and the field allows changes for this
  // row. Booleans get a check box instead of an editor.
  if (!FReadOnly && field->CanModifyFor(IsInsertingRow(index.row()))) {
    result |= IsBoolean(field) ? Qt::ItemIsUserCheckable : Qt::ItemIsEditable;
  }
  return result;
}

template <class Operation>
bool TDatasetTableModel::Guarded(Operation operation) {
  try {
    operation();
    return true;
  } catch (const EVkdError& error) {
    emit FieldError(error.Message());
  } catch (const std::exception& error) {
    emit FieldError(QString::fromLocal8Bit(error.what()));
  } catch (...) {
    // An operation abandoned on purpose (an event handler's silent abort) has been reported
    // by whoever abandoned it; nothing may be thrown into the view.
  }
  return false;
}

bool TDatasetTableModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  TField* field = ColumnField(index.column());
  // flags is checked again, so a call from code cannot write a cell the view shows as locked.
  if (field == nullptr || !(flags(index) & (Qt::ItemIsEditable | Qt::ItemIsUserCheckable))) {
    return false;
  }
  const bool check = role == Qt::CheckStateRole && IsBoolean(field);
  if (role != Qt::EditRole && !check) {
    return false;
  }
  // Comparing with the edit text means an editor closed unchanged does not put the row into
  // editing. For example, "12" committed as "12" returns true without touching the table.
  if (!check && value.toString() == data(index, Qt::EditRole).toString()) {
    return true;  // a cell left as it was is no edit
  }
  return Guarded([&] {
    // The cursor moves first, so Edit and the field write apply to this row.
    if (FDataSet->CurrentRecord() != index.row()) {
      FDataSet->GotoRecord(index.row());
    }
    FDataSet->Edit();
    if (check) {
      // The check box is posted at once; a text edit stays pending.
      field->SetAsBoolean(value.toInt() == Qt::Checked);
      FDataSet->Post();
    } else {
      field->SetAsString(value.toString());
    }
  });
}

bool TDatasetTableModel::submit() {
  if (FDataSet == nullptr || !FDataSet->Active()) {
    return true;
  }
  // If the table refuses to leave editing, submit returns false and the message goes out through
  // FieldError.
  return Guarded([&] { FDataSet->CheckBrowseMode(); });
}

void TDatasetTableModel::revert() {
  if (FDataSet != nullptr && FDataSet->Active()) {
    FDataSet->Cancel();
  }
}
