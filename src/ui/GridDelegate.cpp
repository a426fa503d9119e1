/*
 * Catches Return and Enter in an open grid editor, commits its text and closes it toward the next
 * cell; other events go to the base filter.
 */
#include "ui/GridDelegate.h"

#include <QKeyEvent>

bool TGridDelegate::eventFilter(QObject* object, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      auto* editor = qobject_cast<QWidget*>(object);
      emit commitData(editor);
      emit closeEditor(editor, QAbstractItemDelegate::EditNextItem);
      // Returning true keeps the key from reaching the editor or the view.
      return true;
    }
  }
  return QStyledItemDelegate::eventFilter(object, event);
}
