#pragma once

#include "ui/GridDelegate.h"

// Editors of the room table grid: number boxes with the columns' ranges, centred text for the
// user code. Enter moves on to the next cell instead of ending the row. Several cells pasted
// into a cell editor go to the grid instead, so a pasted TAB never lands inside a name.
class TRoomTableDelegate : public TGridDelegate {
  Q_OBJECT

 public:
  using TGridDelegate::TGridDelegate;

  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                        const QModelIndex& index) const override;
  void setEditorData(QWidget* editor, const QModelIndex& index) const override;
  void setModelData(QWidget* editor, QAbstractItemModel* model,
                    const QModelIndex& index) const override;

 signals:
  // Text of several cells was pasted into an open editor.
  void BlockPaste(const QString& text);
  // The Insert key in an open editor.
  void InsertRow();

 protected:
  bool eventFilter(QObject* editor, QEvent* event) override;
};
