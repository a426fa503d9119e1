#pragma once

#include <QHash>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>

#include "device/Device_VKD27S.h"

class IDeviceLink;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTableView;
class QTimer;
class QWidget;
class TAccessGridDelegate;
class TDatasetTableModel;
class TMySimpleADODataset;
class TMyWideStringField;
class TOpProgress;

// What the card file sub-page needs of the work frame around it.
struct TAccessFileServices {
  IDeviceLink& Link;
  // The frame's device object: the master cards a user card may not carry, the model.
  const TDevice_VKD27S& Device;
  // Runs a long exchange with the frame's hourglass, bar and tip; a failure is shown and
  // abandons the caller.
  std::function<void(const std::function<void(TOpProgress&)>&)> RunCardOperation;
  // The work frame shows the Access page (which sub-page is this page's own business).
  std::function<bool()> AccessPageShown;
};

// The "File Operation" sub-page of the Access page: a card list prepared on the PC, typed,
// scanned at the station's reader, opened from and saved to card list files, merged from a
// file or the station, and written into the station. The grid holds at most 1000 cards.
class TAccessFilePage : public QObject {
  Q_OBJECT

 public:
  static constexpr int kMaxCards = 1000;

  TAccessFilePage(QWidget* page, TAccessFileServices services);
  ~TAccessFilePage() override;

  // The pager that holds the page; leaving the page for deviceIndex asks to save.
  void AttachPager(QTabWidget* pager, int deviceIndex);
  void ApplyLanguage();

  // Asks to save unsaved changes; Cancel, and a save that saved nothing, abandon the caller.
  void QuerySaveAccessFile();
  // Empties the grid; the list is unnamed afterwards.
  void ResetAccessList();
  // One card per row, in row order.
  TCardList CardListFromGrid() const;
  // The page is showing: scanning restarts at the station's reader when it is switched on.
  void AccessPagerChange();

  bool AccessFileChange() const { return FAccessFileChange; }
  const QString& CurrAccessFile() const { return FCurrAccessFile; }
  TMySimpleADODataset* Query_Access() const { return FQuery; }
  QTableView* Grid_Access() const { return FGrid; }
  QTimer* ScanTimer() const { return FScanTimer; }
  QCheckBox* Chk_ScanFromDevice() const { return FChk_ScanFromDevice; }
  QPushButton* Btn_DownloadFile() const { return FBtn_DownloadFile; }

  void Btn_NewAccessFileClick();
  void Btn_OpenAccessFileClick();
  // Asks to save the list shown, then opens file.
  void OpenAccessFile(const QString& file);
  void Btn_SaveAccessFileClick();
  void Btn_SaveAsAccessFileClick();
  void Btn_ImportfromdeviceClick();
  void Btn_ImportfromFileClick();
  void Btn_AccessFileAddClick();
  void Btn_AccessFileDeleteClick();
  void Btn_ClearFileCardClick();
  void Btn_DownloadFileClick();
  void Chk_ScanFromDeviceClick(bool checked);
  void ScanTimerTimer();
  // Enter in the quick input box.
  void Edit_QuickCardNoKeyDown();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildTable();
  void BuildGrid(QWidget* parent);
  void BuildLayout(QWidget* page);
  void ConnectHandlers();

  // Table events.
  void Query_AccessBeforeInsert();
  void Query_AccessBeforePost();
  void Query_AccessAfterChange();
  void Query_AccessCardNoChange();
  // Leaving the page for the device sub-page: asks to save; false when the user cancelled.
  bool AccessPagerChanging();
  void AccessPagerChanged(int index);
  void PagerMouseDown(QEvent* event);
  // A mouse press on the grid's empty area posts the pending row.
  void Grid_AccessViewMouseDown(QObject* watched, QEvent* event);

  void SaveAccessFile(const QString& path);
  void LoadAccessFile(const QString& file);
  void SetCurrentFile(const QString& path);
  void ShowCardCount();
  // Posts a pending row with its checks; a refusal is shown and abandons the caller.
  void PostPendingRow();
  void CommitGridEditor();
  // Appends one row; the table's checks run unless loading.
  void AppendCard(const QString& cardNo, const QString& userCode);
  // Appends every card no row has yet, until the grid is full; returns how many. The owners
  // of the cards added are kept.
  int MergeCards(const TCardList& cards);
  // Fills the emptied grid with the first row of each card number; returns a line naming
  // each row left out.
  QStringList LoadCardRows(const TCardList& cards);
  QSet<QString> GridCardNos() const;
  void FinishMerge(int added);
  // The grid follows the table's cursor.
  void FollowCursor();
  void FocusCardNoCell();
  void ShowRowError(const QString& message, bool duplicate);
  bool StartScan();
  bool FileShowing() const;

  QWidget* FPage;
  TAccessFileServices FServices;
  TMySimpleADODataset* FQuery;
  TMyWideStringField* FUserCode = nullptr;
  TMyWideStringField* FCardNo = nullptr;
  TDatasetTableModel* FModel = nullptr;
  QTableView* FGrid = nullptr;
  TAccessGridDelegate* FDelegate = nullptr;
  QLabel* FLabel_CurrentAccessFile = nullptr;
  QLabel* FLabel_CardCount = nullptr;
  QComboBox* FCB_QuickUserCode = nullptr;
  QLineEdit* FEdit_QuickCardNo = nullptr;
  QCheckBox* FChk_ScanFromDevice = nullptr;
  QPushButton* FBtn_DownloadFile = nullptr;
  QTimer* FScanTimer = nullptr;
  QTabWidget* FPager = nullptr;
  int FDeviceIndex = 0;
  int FPagerIndex = -1;
  bool FLeaveAsked = false;
  bool FEatPagerClick = false;
  bool FRowErrorShown = false;

  QString FCurrAccessFile;
  // What the grid does not show of the list's file, kept for its next save: the master cards
  // and each card's owner, by card number.
  QString FMCard_Add;
  QString FMCard_Del;
  QHash<QString, QString> FCardOwners;
  bool FLoadingAccess = false;
  QString FSaveCardNo;
  bool FAccessFileChange = false;
};
