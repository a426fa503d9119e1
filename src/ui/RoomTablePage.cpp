/*
 * Builds and runs the room table page: a dataset of room rows, a grid showing it through
 * TDatasetTableModel, and the buttons beside it. ShowRoomTable loads the device's name list into
 * the dataset and keeps rows the fields refuse aside in FRefusedRows. CollectRoomTable writes the
 * named rows back and appends those refused rows unchanged. Dataset edits raise Changed, except
 * while FInternalEdit is set during loading. The dataset's cursor and the grid's current cell
 * follow each other: currentRowChanged moves the cursor, and FollowCursor quietly moves the grid
 * after dataset operations.
 */
#include "ui/RoomTablePage.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QScopeGuard>
#include <QScopedValueRollback>
#include <QSignalBlocker>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>

#include "data/DatasetTableModel.h"
#include "data/MyField.h"
#include "data/MySimpleADODataset.h"
#include "device/Device_VKD27S.h"
#include "device/RoomOrder.h"
#include "device/RoomTableFields.h"
#include "gui/SafeConnect.h"
#include "lang/LanguageStr.h"
#include "ui/ErrorText.h"
#include "ui/PageWidgets.h"
#include "ui/RoomTableDelegate.h"
#include "ui/RoomTableGrid.h"

namespace {

// A grid row as the table holds it, for sorting.
struct TGridRow {
  // One value for each dataset field, in field order, so that sorting can rebuild the rows.
  std::vector<QVariant> Values;
};

}  // namespace

TRoomTablePage::TRoomTablePage(QWidget* page)
    : QObject(page), FPage(page), FQuery(new TMySimpleADODataset(this)) {
  FQuery->setObjectName(QStringLiteral("Query_RoomTable"));
  // Fields are added first, then the empty table is created, then the grid whose model reads them.
  BuildTable();
  ResetRoomTable();
  BuildGrid(page);
}

TRoomTablePage::~TRoomTablePage() = default;

void TRoomTablePage::BuildTable() {
  const TRoomTableFields fields = AddRoomTableFields(*FQuery);
  // Each field pointer is kept for the setters, getters and labels used later.
  FRoomAddr = fields.RoomAddr;
  FUserCode = fields.UserCode;
  FUserName = fields.UserName;
  FRoomNo = fields.RoomNo;
  FRouterID = fields.RouterID;
  FGatewayID = fields.GatewayID;
  FId = fields.Id;
}

void TRoomTablePage::BuildGrid(QWidget* page) {
  FModel = new TDatasetTableModel(FQuery, this);
  connect(FModel, &TDatasetTableModel::FieldError, this, &TRoomTablePage::FieldError);
  // Row edits, inserts, removals and resets mark the page changed, except inside ShowRoomTable,
  // where FInternalEdit is set.
  for (const auto rowSignal : {&TMySimpleADODataset::RowChanged, &TMySimpleADODataset::RowInserted,
                               &TMySimpleADODataset::RowRemoved}) {
    connect(FQuery, rowSignal, this, [this] {
      if (!FInternalEdit) {
        emit Changed();
      }
    });
  }
  connect(FQuery, &TMySimpleADODataset::Reset, this, [this] {
    if (!FInternalEdit) {
      emit Changed();
    }
  });
  // The hooks route Insert, Tab past the last cell and grid pastes back into this page.
  FGrid = new TRoomTableGrid(page,
                             {[this] { Btn_RT_InsertClick(); }, [this] { return AppendFromEnd(); },
                              [this](const QString& text) { PasteText(text); }});
  FGrid->setObjectName(QStringLiteral("Grid_RoomTable"));
  FGrid->setModel(FModel);
  FDelegate = new TRoomTableDelegate(FGrid);
  FGrid->setItemDelegate(FDelegate);
  // At once, so that the keys typed next go to the new place; the editor that took the key
  // is closed there and deleted later.
  connect(FDelegate, &TRoomTableDelegate::BlockPaste, this, &TRoomTablePage::PasteText);
  connect(FDelegate, &TRoomTableDelegate::InsertRow, this, &TRoomTablePage::Btn_RT_InsertClick);
  FGrid->setSelectionBehavior(QAbstractItemView::SelectItems);
  FGrid->setSelectionMode(QAbstractItemView::ExtendedSelection);
  // Any key typed starts editing the cell, as in a spreadsheet.
  FGrid->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                         QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked);
  FGrid->setSortingEnabled(false);
  FGrid->setAlternatingRowColors(true);
  FGrid->verticalHeader()->setDefaultSectionSize(24);
  FGrid->verticalHeader()->setMinimumWidth(28);
  QHeaderView* header = FGrid->horizontalHeader();
  header->setStretchLastSection(false);
  header->setHighlightSections(false);
  // A header sorts by its column, as the sort buttons do.
  header->setSectionsClickable(true);
  // The arrow shows once the user sorts: shown earlier, it widens every fitted column by its
  // room and squeezes the names.
  header->setSortIndicatorShown(false);
  connect(header, &QHeaderView::sectionClicked, this, &TRoomTablePage::SortRows);
  FitColumns();
  // Moving to another row in the grid moves the table's cursor, which stores the row left.
  SafeConnect(FGrid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
              [this](const QModelIndex& current) {
                // Ignored when the dataset already sits on that row. If the move throws,
                // FollowCursor puts the grid back on the dataset's actual row.
                if (current.isValid() && current.row() != FQuery->CurrentRecord()) {
                  Guarded([&] { FQuery->GotoRecord(current.row()); });
                  FollowCursor();
                }
              });

  FBtn_DownloadRoomTable = NamedButton("Btn_DownloadRoomTable", page);
  auto* buttons = new QVBoxLayout;
  buttons->setSpacing(6);
  buttons->addWidget(FBtn_DownloadRoomTable);
  buttons->addSpacing(12);
  // Buttons appear in this order; a gap follows Delete and Sort by name.
  const std::pair<const char*, void (TRoomTablePage::*)()> actions[] = {
      {"Btn_RT_Insert", &TRoomTablePage::Btn_RT_InsertClick},
      {"Btn_RT_Edit", &TRoomTablePage::Btn_RT_EditClick},
      {"Btn_RT_Delete", &TRoomTablePage::Btn_RT_DeleteClick},
      {"Btn_SortByRoomNo", &TRoomTablePage::Btn_SortByRoomNoClick},
      {"Btn_SortByName", &TRoomTablePage::Btn_SortByNameClick},
      {"Btn_ImportNameList", &TRoomTablePage::Btn_ImportNameListClick},
      {"Btn_ExportNameList", &TRoomTablePage::Btn_ExportNameListClick},
  };
  for (const auto& [name, handler] : actions) {
    QPushButton* button = NamedButton(name, page);
    SafeConnect(button, &QPushButton::clicked, this, handler);
    buttons->addWidget(button);
    if (handler == &TRoomTablePage::Btn_RT_DeleteClick ||
        handler == &TRoomTablePage::Btn_SortByNameClick) {
      buttons->addSpacing(12);
    }
  }
  buttons->addSpacing(12);
  FChk_RightStrCode = new QCheckBox(page);
  FChk_RightStrCode->setObjectName(QStringLiteral("chk_RightStrCode"));
  buttons->addWidget(FChk_RightStrCode);
  buttons->addStretch();

  auto* layout = new QHBoxLayout(page);
  layout->setContentsMargins(16, 16, 16, 16);
  layout->setSpacing(16);
  layout->addWidget(FGrid, 1);
  layout->addLayout(buttons);
}

void TRoomTablePage::ApplyLanguage() {
  ApplyOwnCaptions(FPage, {"Btn_DownloadRoomTable", "Btn_SortByName", "Btn_SortByRoomNo",
                           "chk_RightStrCode", "Btn_ImportNameList", "Btn_ExportNameList"});
  ApplyCaptions(FPage, {{"Btn_RT_Insert", "Btn_Insert"},
                        {"Btn_RT_Edit", "Btn_Edit"},
                        {"Btn_RT_Delete", "Btn_Delete"}});
  FRoomAddr->SetDisplayLabel(LangText("Field_Query_NameListAddress"));
  FRoomNo->SetDisplayLabel(LangText("Field_Query_NameListRoom"));
  FUserCode->SetDisplayLabel(LangText("Field_Query_NameListUserCode"));
  FUserName->SetDisplayLabel(LangText("Field_Query_NameListName"));
  FRouterID->SetDisplayLabel(LangText("Field_Query_NameListRouterID"));
  FGatewayID->SetDisplayLabel(LangText("Field_Query_NameListGatewayID"));
  // The header is told that every column's label changed, so it rereads the new labels.
  emit FModel->headerDataChanged(Qt::Horizontal, 0, FModel->columnCount() - 1);
  FitColumns();
}

void TRoomTablePage::FitColumns() {
  QHeaderView* header = FGrid->horizontalHeader();
  for (int column = 0; column < FModel->columnCount(); ++column) {
    // Only the user name column stretches to take the spare width; the other columns fit their
    // contents.
    const bool name = FModel->ColumnField(column) == FUserName;
    header->setSectionResizeMode(column,
                                 name ? QHeaderView::Stretch : QHeaderView::ResizeToContents);
  }
}

template <class Operation>
void TRoomTablePage::Guarded(Operation operation) {
  try {
    // Only EVkdError becomes a FieldError message; other exceptions pass through to the caller.
    operation();
  } catch (const EVkdError& error) {
    emit FieldError(error.Message());
  }
}

void TRoomTablePage::FollowCursor(int column) {
  const int row = FQuery->CurrentRecord();
  const QModelIndex current = FGrid->currentIndex();
  // Nothing to do when the dataset has no current row, or when the grid is already on it (and, if
  // a column is asked for, on that column).
  if (row < 0 || (row == current.row() && (column < 0 || column == current.column()))) {
    return;
  }
  if (column < 0) {
    // Without a column, the grid keeps its current column, or takes the first.
    column = current.isValid() ? current.column() : 0;
  }
  const QModelIndex target = FModel->index(row, column);
  {
    // The view stores the row it leaves; a row the table has just started must stay open.
    const QSignalBlocker quiet(FGrid->selectionModel());
    FGrid->selectionModel()->setCurrentIndex(target, QItemSelectionModel::ClearAndSelect);
  }
  FGrid->scrollTo(target);
  FGrid->viewport()->update();
}

void TRoomTablePage::ResetRoomTable() {
  // An open table is closed before CreateDataSet starts it afresh.
  if (FQuery->Active()) {
    FQuery->Close();
  }
  FQuery->CreateDataSet();
}

QString TRoomTablePage::AppendRow(int number, const TNameListItem& item) {
  // A new row is appended and posted; on any exception it is cancelled and the error rethrown, so
  // no half-filled row stays.
  FQuery->Append();
  QStringList cut;
  try {
    FRoomAddr->SetAsInteger(item.RoomAddr());
    for (const auto& [field, text] :
         {std::pair{FUserCode, item.UserCode()}, std::pair{FUserName, item.OwnerName()}}) {
      field->SetAsString(text);
      // A field that shortened the text is reported with the given and the kept value; dropped
      // trailing spaces alone do not count, e.g. "Smith  " stored as "Smith".
      if (field->AsString() != TrimRight(text)) {
        cut << QStringLiteral("%1 \"%2\" \u2192 \"%3\"")
                   .arg(field->DisplayName(), TrimRight(text), field->AsString());
      }
    }
    FRoomNo->SetAsString(item.RoomNo());
    FRouterID->SetAsInteger(item.RouterID());
    FGatewayID->SetAsInteger(item.GatewayID());
    FQuery->Post();
  } catch (...) {
    FQuery->Cancel();
    throw;
  }
  // Otherwise the result is the row number followed by each cut field, joined by commas.
  return cut.isEmpty() ? QString()
                       : QStringLiteral("%1: %2").arg(number).arg(cut.join(QStringLiteral(", ")));
}

TRoomTablePage::TShowNotice TRoomTablePage::ShowRoomTable(const TDevice_VKD27S& device) {
  // Loading must not raise Changed; the rollback clears the flag on every exit, thrown ones
  // included.
  const QScopedValueRollback internal(FInternalEdit, true);
  ResetRoomTable();
  // A fresh load has no sort, so the next sort of any column starts ascending.
  FSortColumn = -1;
  FGrid->horizontalHeader()->setSortIndicatorShown(false);
  FRefusedRows.clear();
  TShowNotice notice;
  int number = 0;
  for (const auto& item : device.NameList()) {
    ++number;
    try {
      if (const QString cut = AppendRow(number, *item); !cut.isEmpty()) {
        notice.Shortened << cut;
      }
    } catch (const EVkdError& error) {
      // A refused item is kept as it came, so that CollectRoomTable can send it back to the
      // device.
      FRefusedRows.push_back(*item);
      notice.Refused << QStringLiteral("%1: %2 = %3, %4 = %5 (%6)")
                            .arg(number)
                            .arg(FRoomAddr->DisplayName())
                            .arg(item->RoomAddr())
                            .arg(FUserName->DisplayName(), item->OwnerName(), ErrorText(error));
    }
  }
  // The cursor and the grid start on the first row.
  FQuery->First();
  FollowCursor();
  return notice;
}

void TRoomTablePage::CommitGridEditor() {
  // An open cell editor lives on the grid's viewport; a menu command does not close it.
  for (QWidget* editor : FGrid->viewport()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
    if (editor->isVisible()) {
      FDelegate->Commit(editor);
    }
  }
}

int TRoomTablePage::CollectRoomTable(TDevice_VKD27S& device) {
  CommitGridEditor();
  // Posts a row still being edited or inserted; a row the fields refuse throws, unguarded, to the
  // caller.
  FQuery->CheckBrowseMode();
  TNameList list;
  for (int row = 0; row < FQuery->RowCount(); ++row) {
    FQuery->GotoRecord(row);
    // Rows without a user name are not sent to the device.
    if (FUserName->AsString().isEmpty()) {
      continue;
    }
    auto item = std::make_unique<TNameListItem>();
    item->SetOwnerName(FUserName->AsString());
    // An empty address becomes 0.
    item->SetRoomAddr(FRoomAddr->IsNull() ? 0 : FRoomAddr->AsInteger());
    item->SetRoomNo(FRoomNo->AsString());
    item->SetUserCode(FUserCode->AsString());
    item->SetRouterID(FRouterID->AsInteger());
    item->SetGatewayID(FGatewayID->AsInteger());
    list.push_back(std::move(item));
  }
  // The count returned covers only grid rows; the refused rows are appended after them, unchanged.
  const int shown = static_cast<int>(list.size());
  for (const TNameListItem& refused : FRefusedRows) {
    list.push_back(std::make_unique<TNameListItem>(refused));
  }
  device.SetNameList(list);
  // The loop left the cursor on the last row; it goes back to the first.
  FQuery->First();
  FollowCursor();
  return shown;
}

bool TRoomTablePage::RightAlignCode() const {
  return FChk_RightStrCode->isChecked();
}

void TRoomTablePage::Btn_RT_InsertClick() {
  FGrid->EndEdit();
  const int last = FQuery->RowCount() - 1;
  // Insert pressed again while the last row is empty goes to that row instead of adding another.
  bool started = last >= 0 && RowEmpty(last);  // an empty last row is the new row already
  Guarded([&] {
    if (started) {
      FQuery->GotoRecord(last);
      return;
    }
    FQuery->CheckBrowseMode();  // a row the fields refuse stops the insert here
    FQuery->Last();
    FQuery->Append();
    started = true;
  });
  // A new row is typed from its first cell on.
  FollowCursor(started ? 0 : -1);
  FGrid->setFocus();
}

bool TRoomTablePage::RowEmpty(int row) const {
  for (int column = 0; column < FModel->columnCount(); ++column) {
    // A row counts as empty when every column's edit text is empty.
    if (!FModel->index(row, column).data(Qt::EditRole).toString().isEmpty()) {
      return false;
    }
  }
  return true;
}

bool TRoomTablePage::AppendFromEnd() {
  // Reached from the grid's AppendRow hook when Tab or Enter passes the last cell.
  if (RowEmpty(FQuery->RowCount() - 1)) {
    return false;  // Enter in an empty new row adds no further empty rows
  }
  bool started = false;
  Guarded([&] {
    FQuery->CheckBrowseMode();
    FQuery->Append();
    started = true;
  });
  // False when the current row could not be posted, so the grid stays on it.
  return started;
}

void TRoomTablePage::Btn_RT_EditClick() {
  // Only a browsed row is switched to editing; a row already being inserted or edited is left as
  // it is.
  if (FQuery->State() == TDataSetState::dsBrowse) {
    Guarded([&] { FQuery->Edit(); });
  }
  FollowCursor();
  if (FGrid->currentIndex().isValid()) {
    FGrid->setFocus();
    // Opens the cell editor at the current cell.
    FGrid->edit(FGrid->currentIndex());
  }
}

void TRoomTablePage::Btn_RT_DeleteClick() {
  // An unposted new row can be deleted even when the table holds no posted records.
  if (FQuery->RecordCount() > 0 || FQuery->State() == TDataSetState::dsInsert) {
    Guarded([&] { FQuery->Delete(); });
  }
  FollowCursor();
}

int TRoomTablePage::ColumnOf(const TField* field) const {
  for (int column = 0; column < FModel->columnCount(); ++column) {
    if (FModel->ColumnField(column) == field) {
      return column;
    }
  }
  // -1 when no column shows the field.
  return -1;
}

void TRoomTablePage::Btn_SortByRoomNoClick() {
  // The room number a visitor keys is the user code.
  SortRows(ColumnOf(FUserCode));
}

void TRoomTablePage::Btn_SortByNameClick() {
  SortRows(ColumnOf(FUserName));
}

void TRoomTablePage::SortRows(int column) {
  const TField* keyField = FModel->ColumnField(column);
  if (keyField == nullptr) {
    return;
  }
  // Sorting the same column again flips the order; a new column starts ascending. E.g. clicking
  // Name twice gives ascending, then descending.
  FSortAscending = column == FSortColumn ? !FSortAscending : true;
  FSortColumn = column;
  // The field's index also indexes each row's Values, which are read in field order.
  const int key = keyField->Index();
  // Names and codes in natural order, numbers by value.
  const auto before = [&](const QString& a, const QString& b) {
    if (keyField == FUserName) {
      return NameBefore(a, b);
    }
    if (keyField == FUserCode) {
      return RoomNumberBefore(a, b);
    }
    // Other columns compare as integers; text that is not a number counts as 0.
    return a.toInt() < b.toInt();
  };
  Guarded([&] {
    FQuery->CheckBrowseMode();
    std::vector<TGridRow> rows;
    for (int row = 0; row < FQuery->RowCount(); ++row) {
      TGridRow gridRow;
      for (int field = 0; field < FQuery->FieldCount(); ++field) {
        // Whole rows are copied out so the table can be rebuilt in the new order.
        gridRow.Values.push_back(FQuery->RowValue(row, field));
      }
      rows.push_back(std::move(gridRow));
    }
    // Rows without a value go last either way; equal keys keep their order.
    std::stable_sort(rows.begin(), rows.end(), [&](const TGridRow& a, const TGridRow& b) {
      const QString x = a.Values[key].toString().trimmed();
      const QString y = b.Values[key].toString().trimmed();
      if (x.isEmpty() || y.isEmpty()) {
        // An empty key goes after a non-empty one, and two empty keys are equal, whatever the
        // direction.
        return !x.isEmpty() && y.isEmpty();
      }
      return FSortAscending ? before(x, y) : before(y, x);
    });
    FModel->BeginBulk();
    // EndBulk runs even when a refused row throws during the rebuild.
    const auto bulk = qScopeGuard([this] { FModel->EndBulk(); });
    // The table is emptied and refilled in sorted order between BeginBulk and EndBulk.
    ResetRoomTable();
    for (const TGridRow& row : rows) {
      FQuery->Append();
      for (int field = 0; field < FQuery->FieldCount(); ++field) {
        FQuery->Fields(field)->SetValue(row.Values[field]);
      }
      FQuery->Post();
    }
    FQuery->First();
  });
  // The indicator shows the column and direction just chosen, even if the rebuild threw.
  FGrid->horizontalHeader()->setSortIndicatorShown(true);
  FGrid->horizontalHeader()->setSortIndicator(
      FSortColumn, FSortAscending ? Qt::AscendingOrder : Qt::DescendingOrder);
  FollowCursor();
}
