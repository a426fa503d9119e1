#pragma once

#include "ui/GridDelegate.h"

// Editors of the card list grid: a centred text box for the card number, a fixed list "00"
// to "32" for the user code. Enter moves on to the next cell.
class TAccessGridDelegate : public TGridDelegate {
  Q_OBJECT

 public:
  using TGridDelegate::TGridDelegate;

  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                        const QModelIndex& index) const override;
  void setEditorData(QWidget* editor, const QModelIndex& index) const override;
  void setModelData(QWidget* editor, QAbstractItemModel* model,
                    const QModelIndex& index) const override;
};

// The user codes a card may carry: "00" to "32".
QStringList CardUserCodes();
