/*
 * Supplies the room grid's cell editors and key handling. Columns that NumberRange knows get a
 * spin box whose 0 is shown blank and stored as empty text. Other columns get the default editor,
 * capped at the field's size. The event filter turns Insert and multi-cell pastes inside an open
 * editor into signals for the page before the base grid delegate sees them.
 */
#include "ui/RoomTableDelegate.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSpinBox>

#include "data/DatasetTableModel.h"
#include "data/Field.h"

namespace {

struct TRange {
  int Min;
  int Max;
};

// Number columns and the values their boxes offer; 0 stands for "none" and shows empty.
bool NumberRange(const QString& fieldName, TRange& range) {
  // Ranges are chosen by field name; any other name returns false and leaves range untouched.
  if (fieldName == QLatin1String("RoomAddr")) {
    range = {0, 128};
  } else if (fieldName == QLatin1String("RouterID")) {
    range = {0, 8};
  } else if (fieldName == QLatin1String("GatewayID")) {
    range = {0, 255};
  } else {
    return false;
  }
  return true;
}

const TField* FieldAt(const QModelIndex& index) {
  // Null when the view's model is not a TDatasetTableModel; then every column gets the default
  // editor.
  const auto* model = qobject_cast<const TDatasetTableModel*>(index.model());
  return model != nullptr ? model->ColumnField(index.column()) : nullptr;
}

}  // namespace

QWidget* TRoomTableDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                          const QModelIndex& index) const {
  const TField* field = FieldAt(index);
  TRange range{};
  if (field != nullptr && NumberRange(field->FieldName(), range)) {
    auto* spin = new QSpinBox(parent);
    spin->setRange(range.Min, range.Max);
    spin->setSpecialValueText(QStringLiteral(" "));  // 0: no value, as the grid shows it
    spin->setAlignment(Qt::AlignCenter);
    spin->setFrame(false);
    return spin;
  }
  QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
  if (auto* edit = qobject_cast<QLineEdit*>(editor)) {
    if (field != nullptr) {
      // Caps typing at the field's size, so text longer than the field cannot be entered.
      edit->setMaxLength(field->Size());
      if (field->FieldName() == QLatin1String("UserCode")) {
        edit->setAlignment(Qt::AlignCenter);
      }
    }
  }
  return editor;
}

void TRoomTableDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
  if (auto* spin = qobject_cast<QSpinBox*>(editor)) {
    // The value goes through text: an empty or non-numeric cell gives 0, which shows as the blank
    // special value.
    spin->setValue(index.data(Qt::EditRole).toString().toInt());
    return;
  }
  QStyledItemDelegate::setEditorData(editor, index);
}

void TRoomTableDelegate::setModelData(QWidget* editor, QAbstractItemModel* model,
                                      const QModelIndex& index) const {
  if (auto* spin = qobject_cast<QSpinBox*>(editor)) {
    // Takes in text still being typed in the box before its value is read.
    spin->interpretText();
    // The field takes text, so its own checks decide; an empty box clears the value.
    model->setData(index, spin->value() == 0 ? QString() : QString::number(spin->value()));
    return;
  }
  QStyledItemDelegate::setModelData(editor, model, index);
}

bool TRoomTableDelegate::eventFilter(QObject* editor, QEvent* event) {
  if (event->type() != QEvent::KeyPress) {
    return TGridDelegate::eventFilter(editor, event);
  }
  const auto* key = static_cast<QKeyEvent*>(event);
  if (key->key() == Qt::Key_Insert && key->modifiers() == Qt::NoModifier) {
    emit InsertRow();
    return true;
  }
  if (key->matches(QKeySequence::Paste)) {
    const QString text = QApplication::clipboard()->text();
    // Text with a tab or a line break is a block of cells; plain text is left to the editor to
    // paste.
    if (text.contains(u'\t') || text.contains(u'\n') || text.contains(u'\r')) {
      emit BlockPaste(text);
      return true;
    }
  }
  return TGridDelegate::eventFilter(editor, event);
}
