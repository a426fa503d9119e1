#pragma once

#include <QAbstractTableModel>
#include <QPointer>

#include "data/MySimpleADODataset.h"

// Shows a table's visible fields as columns and its rows (a record being inserted included)
// to a view, and takes edits through the fields, so their checks apply. A refused edit is
// not taken; its message goes out through FieldError for the owner to show.
//
// An edit puts the row into editing and leaves it there, as a grid does: the row is posted
// when another row is edited, when the view submits (Enter), or by any move of the table's
// cursor; the view's revert (Escape) drops it. Check boxes of boolean fields post at once.
class TDatasetTableModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  explicit TDatasetTableModel(TMySimpleADODataset* dataSet, QObject* parent = nullptr);

  TMySimpleADODataset* DataSet() const { return FDataSet; }
  // The field shown in a column, or null.
  TField* ColumnField(int column) const;
  // Makes every column read-only (or editable again as its field allows).
  void SetReadOnly(bool readOnly) { FReadOnly = readOnly; }
  // Between BeginBulk and EndBulk the table's row changes are not passed on one by one: the
  // view is reset once at the end. Pairs nest.
  void BeginBulk();
  void EndBulk();

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation,
                      int role = Qt::DisplayRole) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
  bool submit() override;
  void revert() override;

 signals:
  void FieldError(const QString& message);

 private:
  bool IsBoolean(const TField* field) const;
  bool IsInsertingRow(int row) const;
  // Runs an operation on the table; a refusal is reported, never thrown into the view.
  template <class Operation>
  bool Guarded(Operation operation);
  void Rebuild();

  QPointer<TMySimpleADODataset> FDataSet;
  std::vector<TField*> FColumns;
  bool FReadOnly = false;
  int FBulk = 0;
};
