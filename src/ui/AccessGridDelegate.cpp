/*
 * Picks each grid cell's editor from the column's field. The field named UserCode gets a frameless
 * combo box filled with "00" to "32"; every other column gets the base delegate's editor, and when
 * that editor is a line edit it is capped at the field's size and centred. The combo box is built
 * again for each edit, starts on the cell's current text, and writes its selected text back to the
 * model.
 */
#include "ui/AccessGridDelegate.h"

#include <QComboBox>
#include <QLineEdit>

#include "data/DatasetTableModel.h"
#include "data/Field.h"

namespace {

// The last code is included, so the loop in CardUserCodes yields 33 codes, 0 through 32.
constexpr int kLastUserCode = 32;

// Gives null when the index's model is not a TDatasetTableModel, so createEditor falls back to the
// base editor with no length cap.
const TField* FieldAt(const QModelIndex& index) {
  const auto* model = qobject_cast<const TDatasetTableModel*>(index.model());
  return model != nullptr ? model->ColumnField(index.column()) : nullptr;
}

bool IsUserCode(const QModelIndex& index) {
  const TField* field = FieldAt(index);
  return field != nullptr && field->FieldName() == QLatin1String("UserCode");
}

}  // namespace

QStringList CardUserCodes() {
  QStringList codes;
  for (int code = 0; code <= kLastUserCode; ++code) {
    // Padded to two digits: 5 gives "05" and 32 gives "32".
    codes << QStringLiteral("%1").arg(code, 2, 10, QLatin1Char('0'));
  }
  return codes;
}

QWidget* TAccessGridDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                           const QModelIndex& index) const {
  if (IsUserCode(index)) {
    auto* box = new QComboBox(parent);
    box->addItems(CardUserCodes());
    box->setFrame(false);
    return box;
  }
  QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
  if (auto* edit = qobject_cast<QLineEdit*>(editor)) {
    if (const TField* field = FieldAt(index)) {
      edit->setMaxLength(field->Size());
    }
    edit->setAlignment(Qt::AlignCenter);
  }
  return editor;
}

void TAccessGridDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
  if (auto* box = qobject_cast<QComboBox*>(editor)) {
    // findText returns -1 for text not in the list, such as an empty cell or "40", and std::max
    // turns that into index 0, "00".
    box->setCurrentIndex(std::max(0, box->findText(index.data(Qt::EditRole).toString())));
    return;
  }
  QStyledItemDelegate::setEditorData(editor, index);
}

void TAccessGridDelegate::setModelData(QWidget* editor, QAbstractItemModel* model,
                                       const QModelIndex& index) const {
  if (auto* box = qobject_cast<QComboBox*>(editor)) {
    model->setData(index, box->currentText());
    return;
  }
  QStyledItemDelegate::setModelData(editor, model, index);
}
