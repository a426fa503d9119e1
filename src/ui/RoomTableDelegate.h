#pragma once

#include "ui/GridDelegate.h"

// Editors of the room table grid: number boxes with the columns' ranges, centred text for the
// user code. Enter moves on to the next cell instead of ending the row.
class TRoomTableDelegate : public TGridDelegate {
  Q_OBJECT

 public:
  using TGridDelegate::TGridDelegate;

  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                        const QModelIndex& index) const override;
  void setEditorData(QWidget* editor, const QModelIndex& index) const override;
  void setModelData(QWidget* editor, QAbstractItemModel* model,
                    const QModelIndex& index) const override;
};
