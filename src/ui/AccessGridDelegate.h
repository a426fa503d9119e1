#pragma once

#include <QStyledItemDelegate>

// Editors of the card list grid: a centred text box for the card number, a fixed list "00"
// to "32" for the user code. Enter moves on to the next cell.
class TAccessGridDelegate : public QStyledItemDelegate {
  Q_OBJECT

 public:
  using QStyledItemDelegate::QStyledItemDelegate;

  // Hands the text of an open editor to the table, as leaving the cell would.
  void Commit(QWidget* editor) { emit commitData(editor); }

  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                        const QModelIndex& index) const override;
  void setEditorData(QWidget* editor, const QModelIndex& index) const override;
  void setModelData(QWidget* editor, QAbstractItemModel* model,
                    const QModelIndex& index) const override;

 protected:
  bool eventFilter(QObject* editor, QEvent* event) override;
};

// The user codes a card may carry: "00" to "32".
QStringList CardUserCodes();
