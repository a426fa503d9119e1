// Cells pasted into the room table grid, as a spreadsheet copies them.
#include <QItemSelection>
#include <QRegularExpression>
#include <QScopeGuard>

#include "common/Errors.h"
#include "data/DatasetTableModel.h"
#include "data/MyField.h"
#include "data/MySimpleADODataset.h"
#include "data/TabText.h"
#include "lang/LanguageStr.h"
#include "ui/ErrorText.h"
#include "ui/RoomTableGrid.h"
#include "ui/RoomTablePage.h"

namespace {

// Any ASCII control character, including TAB, CR, LF and DEL.
const QRegularExpression kControl(QStringLiteral("[\\x00-\\x1f\\x7f]"));

}  // namespace

// Each parsed line edits an existing row or, past the last row, appends one. Without a current
// cell, pasting starts at column 0 of a new row after the last. Cells beyond the last column are
// dropped.
void TRoomTablePage::PasteText(const QString& text) {
  const QList<QStringList> rows = ParseTabText(text);
  if (rows.isEmpty()) {
    return;
  }
  FGrid->EndEdit();
  const QModelIndex at = FGrid->currentIndex();
  const int firstRow = at.isValid() ? at.row() : FQuery->RowCount();
  const int firstColumn = at.isValid() ? at.column() : 0;
  try {
    FQuery->CheckBrowseMode();
  } catch (const EVkdError& error) {
    emit FieldError(ErrorText(error));
    return;
  }
  QStringList refused;
  // Rows are reported 1-based: row index 2 is shown as "3", followed by the field's display name
  // and the reason.
  const auto refuse = [&](int row, const TField* field, const QString& why) {
    refused << QStringLiteral("%1, %2: %3").arg(row + 1).arg(field->DisplayName(), why);
  };
  int lastColumn = firstColumn;
  int row = firstRow;
  // The scope guard runs EndBulk even when an exception leaves the loop, so the model never stays
  // in bulk mode.
  FModel->BeginBulk();
  {
    const auto bulk = qScopeGuard([this] { FModel->EndBulk(); });
    for (const QStringList& cells : rows) {
      if (row < FQuery->RowCount()) {
        FQuery->GotoRecord(row);
        FQuery->Edit();
      } else {
        FQuery->Append();
      }
      for (int i = 0; i < cells.size() && firstColumn + i < FModel->columnCount(); ++i) {
        TField* field = FModel->ColumnField(firstColumn + i);
        // A TAB or line break quoted inside a cell is no part of a name.
        const QString cell = QString(cells[i]).replace(kControl, QStringLiteral(" "));
        lastColumn = std::max(lastColumn, firstColumn + i);
        try {
          field->SetAsString(cell);
          // A field with a size holds bounded text. The trailing blanks of the cell are trimmed
          // before comparing, so only a real cut counts. For example, 40 letters pasted into a
          // 32-wide field are reported as the old text followed by the kept one.
          if (field->Size() > 0 && field->AsString() != TrimRight(cell)) {  // a text cut short
            refuse(row, field, QStringLiteral("\"%1\" \u2192 \"%2\"").arg(cell, field->AsString()));
          }
        } catch (const EVkdError& error) {
          refuse(row, field, QStringLiteral("\"%1\": %2").arg(cell, ErrorText(error)));
        }
      }
      try {
        FQuery->Post();
      } catch (const EVkdError& error) {
        // Cancel ends the row's edit so that the next pasted row can start its own. The rows
        // counted below are therefore clipped to what the model holds.
        FQuery->Cancel();
        refused << QStringLiteral("%1: %2").arg(row + 1).arg(ErrorText(error));
      }
      ++row;
    }
  }
  // The pasted block stays selected, the cursor on its first cell.
  const QModelIndex first = FModel->index(firstRow, firstColumn);
  FGrid->selectionModel()->setCurrentIndex(first, QItemSelectionModel::NoUpdate);
  // Pasting 3 lines from row 5 leaves row at 8, so lastRow is 7; if the model holds only 7 rows,
  // lastRow is 6.
  const int lastRow = std::min(row, FModel->rowCount()) - 1;
  FGrid->selectionModel()->select(QItemSelection(first, FModel->index(lastRow, lastColumn)),
                                  QItemSelectionModel::ClearAndSelect);
  // The dataset cursor returns to the first pasted row, matching the grid's current cell.
  FQuery->GotoRecord(firstRow);
  if (!refused.isEmpty()) {
    emit FieldError(LangText("APP_PasteNotTaken") + QStringLiteral("\n\n") + refused.join(u'\n'));
  }
}
