#pragma once

#include <QStyledItemDelegate>

// Editors of the data grids: Enter moves on to the next cell instead of ending the row.
class TGridDelegate : public QStyledItemDelegate {
  Q_OBJECT

 public:
  using QStyledItemDelegate::QStyledItemDelegate;

  // Hands the text of an open editor to the table, as leaving the cell would.
  void Commit(QWidget* editor) { emit commitData(editor); }

 protected:
  bool eventFilter(QObject* editor, QEvent* event) override;
};
