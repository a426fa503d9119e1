#pragma once

#include <QObject>
#include <QStringList>
#include <memory>
#include <vector>

#include "device/DeviceItems.h"
#include "device/Device_VKD27S.h"
#include "ui/RoomTableGrid.h"

class QCheckBox;
class QPushButton;
class QTableView;
class QWidget;
class TDatasetTableModel;
class TRoomTableDelegate;
class TDevice_VKD27S;
class TField;
class TMyIntegerField;
class TMyWideStringField;
class TMySimpleADODataset;
class TWideStringField;

// The Room Table page: the device's room table in an editable grid, with the buttons that
// add, edit and delete rows and download the table.
class TRoomTablePage : public QObject {
  Q_OBJECT

 public:
  explicit TRoomTablePage(QWidget* page);
  ~TRoomTablePage() override;

  void ApplyLanguage();

  // What a ShowRoomTable could not show as it stands, one line a row.
  struct TShowNotice {
    QStringList Refused;    // rows the grid's fields refuse, kept aside
    QStringList Shortened;  // rows with a text longer than its grid field, cut to fit
  };

  // Empties the grid's table by recreating it.
  void ResetRoomTable();
  // Fills the grid from the device's table. A row the grid's fields refuse (a room address
  // of 0 or above 128, a router or gateway id its box does not offer) is left out of the grid
  // but kept for CollectRoomTable until DropRefusedRows.
  TShowNotice ShowRoomTable(const TDevice_VKD27S& device);
  // Rebuilds the device's table from the grid's rows that have a user name, followed by the
  // rows the grid could not show; returns how many came from the grid (only those are ever
  // downloaded).
  int CollectRoomTable(TDevice_VKD27S& device);
  // Forgets the rows the grid could not show; the next collect leaves them out.
  void DropRefusedRows() { FRefusedRows.clear(); }
  bool HasRefusedRows() const { return !FRefusedRows.empty(); }

  // Hands a cell editor that is still open to the table.
  void CommitGridEditor();
  // Puts rows of tab-separated cells into the grid from the current cell on, adding rows
  // past the last; each cell is checked as a typed one, and what was refused is reported.
  void PasteText(const QString& text);

  bool RightAlignCode() const;

  TMySimpleADODataset* Query_RoomTable() const { return FQuery; }
  QTableView* Grid_RoomTable() const { return FGrid; }
  QPushButton* Btn_DownloadRoomTable() const { return FBtn_DownloadRoomTable; }

  void Btn_RT_InsertClick();
  void Btn_RT_EditClick();
  void Btn_RT_DeleteClick();
  void Btn_SortByRoomNoClick();
  void Btn_SortByNameClick();
  // The grid's rows to and from a spreadsheet file (RoomTablePageCsv.cpp).
  void Btn_ExportNameListClick();
  void Btn_ImportNameListClick();

 signals:
  // A refused grid edit; the frame shows it.
  void FieldError(const QString& message);
  // The user changed the grid's rows (not ShowRoomTable filling it).
  void Changed();

 private:
  void BuildTable();
  void BuildGrid(QWidget* page);
  // Adds the row; returns the line for a text cut to fit its field, or an empty text.
  QString AppendRow(int number, const TNameListItem& item);
  // Each column as wide as the wider of its header and content, the name column the rest.
  void FitColumns();
  // Moves the grid's current cell to the table's cursor, in column (-1: the same column).
  void FollowCursor(int column = -1);
  // Past the end of the last row: starts a new row unless that row is still empty.
  bool AppendFromEnd();
  // No visible cell of the row holds a value.
  bool RowEmpty(int row) const;
  // Sorts the rows by a grid column; the same column again sorts the other way. Empty values
  // stay last.
  void SortRows(int column);
  int ColumnOf(const TField* field) const;
  // Stores a pending edit; false (with the refusal shown) when the row is refused.
  bool StorePendingEdit();
  void ReplaceRows(const TNameList& rows);
  TNameList GridRows() const;
  // Runs a table operation, reporting a refusal instead of throwing it.
  template <class Operation>
  void Guarded(Operation operation);

  QWidget* FPage;
  TMySimpleADODataset* FQuery;
  TMyIntegerField* FRoomAddr = nullptr;
  TMyWideStringField* FUserCode = nullptr;
  TMyWideStringField* FUserName = nullptr;
  TMyWideStringField* FRoomNo = nullptr;
  TMyIntegerField* FRouterID = nullptr;
  TMyIntegerField* FGatewayID = nullptr;
  TWideStringField* FId = nullptr;
  TDatasetTableModel* FModel = nullptr;
  TRoomTableGrid* FGrid = nullptr;
  TRoomTableDelegate* FDelegate = nullptr;
  QPushButton* FBtn_DownloadRoomTable = nullptr;
  QCheckBox* FChk_RightStrCode = nullptr;
  std::vector<TNameListItem> FRefusedRows;
  bool FInternalEdit = false;  // the page itself is filling the grid
  int FSortColumn = -1;        // the column last sorted by, while the order holds
  bool FSortAscending = true;
};
