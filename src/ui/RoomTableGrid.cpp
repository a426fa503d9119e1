/*
 * A table view that keeps Tab and Enter inside the table and hands row insertion, row appending
 * and pasting to hooks from its owner. moveCursor stops at the first and last cells and asks
 * AppendRow past the end. keyPressEvent routes Insert, Copy and Paste. SelectedText turns a
 * selection into tab-separated text for the clipboard.
 */
#include "ui/RoomTableGrid.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <algorithm>

#include "data/TabText.h"

TRoomTableGrid::TRoomTableGrid(QWidget* parent, THooks hooks)
    : QTableView(parent), FHooks(std::move(hooks)) {}

void TRoomTableGrid::EndEdit() {
  if (state() != EditingState) {
    return;
  }
  // Open editors are direct children of the viewport; each visible one is committed before it is
  // closed, so its text is not lost.
  for (QWidget* editor : viewport()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
    if (editor->isVisible()) {
      commitData(editor);
      closeEditor(editor, QAbstractItemDelegate::NoHint);
    }
  }
}

QString TRoomTableGrid::SelectedText() const {
  QModelIndexList cells = selectionModel()->selectedIndexes();
  if (cells.isEmpty() && currentIndex().isValid()) {
    cells << currentIndex();
  }
  if (cells.isEmpty()) {
    return {};
  }
  // The bounding rectangle of the selection: its lowest and highest row and column.
  const auto [rowLow, rowHigh] = std::minmax_element(
      cells.cbegin(), cells.cend(), [](const auto& a, const auto& b) { return a.row() < b.row(); });
  const auto [colLow, colHigh] =
      std::minmax_element(cells.cbegin(), cells.cend(),
                          [](const auto& a, const auto& b) { return a.column() < b.column(); });
  QList<QStringList> rows;
  for (int row = rowLow->row(); row <= rowHigh->row(); ++row) {
    QStringList line;
    for (int column = colLow->column(); column <= colHigh->column(); ++column) {
      const QModelIndex cell = model()->index(row, column);
      // Cells inside the rectangle that are not selected become empty, which keeps the block's
      // shape. E.g. selecting B1 and C2 gives two lines of two cells, with C1 and B2 empty. A lone
      // current cell counts as selected.
      line << (selectionModel()->isSelected(cell) || cells.size() == 1
                   ? cell.data(Qt::EditRole).toString()
                   : QString());
    }
    rows << line;
  }
  return TabTextOf(rows);
}

QModelIndex TRoomTableGrid::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) {
  const QModelIndex current = currentIndex();
  if (current.isValid() && (action == MoveNext || action == MovePrevious)) {
    const int lastRow = model()->rowCount() - 1;
    const int lastColumn = model()->columnCount() - 1;
    if (action == MoveNext && current.row() == lastRow && current.column() == lastColumn) {
      // When the hook starts a row, the cursor goes to that row's first cell; without a hook, or
      // when the hook refuses, the cursor stays put instead of wrapping.
      if (FHooks.AppendRow && FHooks.AppendRow()) {
        return model()->index(model()->rowCount() - 1, 0);
      }
      return current;
    }
    if (action == MovePrevious && current.row() == 0 && current.column() == 0) {
      // Back-tab at the first cell stays there instead of wrapping to the end.
      return current;
    }
  }
  return QTableView::moveCursor(action, modifiers);
}

void TRoomTableGrid::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Insert && event->modifiers() == Qt::NoModifier) {
    FHooks.InsertRow();
    event->accept();
  } else if (event->matches(QKeySequence::Copy)) {
    QApplication::clipboard()->setText(SelectedText());
    event->accept();
  } else if (event->matches(QKeySequence::Paste)) {
    FHooks.Paste(QApplication::clipboard()->text());
    event->accept();
  } else {
    QTableView::keyPressEvent(event);
  }
}
