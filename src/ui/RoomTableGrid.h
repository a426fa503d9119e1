#pragma once

#include <QTableView>
#include <functional>

// The room table's grid. Tab and Enter run through a row's cells; past the last cell of the
// last row they start a new row rather than wrapping into the first row, whose values the
// next keys would overwrite. The Insert key starts a row; the clipboard keys copy and paste
// blocks of cells as tab-separated text, as spreadsheets exchange them.
class TRoomTableGrid : public QTableView {
  Q_OBJECT

 public:
  struct THooks {
    std::function<void()> InsertRow;
    // Past the end of the last row: starts a new row and returns true, or false to stay.
    std::function<bool()> AppendRow;
    std::function<void(const QString&)> Paste;
  };

  TRoomTableGrid(QWidget* parent, THooks hooks);

  // Hands an open cell editor's text to the table and closes the editor.
  void EndEdit();
  // The selected cells as tab-separated text (the current cell when none is selected).
  QString SelectedText() const;

 protected:
  QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  THooks FHooks;
};
