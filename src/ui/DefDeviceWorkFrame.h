#pragma once

#include <QList>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "gui/BaseFrame.h"
#include "ops/CardOps.h"
#include "ops/DeviceCompare.h"
#include "report/ConfigReport.h"
#include "ui/AccessPage.h"
#include "ui/AdvancePage.h"
#include "ui/CusLabel.h"
#include "ui/InfoPage.h"
#include "ui/ParamPage.h"

class QCheckBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QTabWidget;
class QTimer;
class QWidget;
class TDevice_VKD27S;
class IWorkFrameHost;
class TFrameLink;
class TRoomTablePage;
class TAccessFilePage;
class TDebugPage;
class TTracePage;
struct TProgressState;

// The working area of the main window: the paged editor of one door station. It owns the
// device object, the single in-memory image of the station being edited; the pages are views
// of it, filled by the Show operations and read back by the Collect operations. The main
// window drives it through the public operations below and serves as its host: the frame
// reaches the link and the window caption only through the host it was given.
class TDefDeviceWorkFrame : public TBaseFrame {
  Q_OBJECT

 public:
  // host outlives the frame.
  TDefDeviceWorkFrame(QWidget* owner, IWorkFrameHost& host);
  ~TDefDeviceWorkFrame() override;

  void ApplyLanguage() override;

  // Device file operations. A cancelled save dialog abandons the calling operation silently.
  void NewDevice();
  void LoadFromFile();
  // Opens a file named outside the dialogs (command line, drop, recent files); errors are
  // shown and abandon the caller silently. A card list opens on the Access page's File
  // Operation sub-page, after asking to save the list there.
  void OpenDeviceFile(const QString& file);
  void OpenCardFile(const QString& file);
  void Save();
  void SaveAs();
  // The configuration report of the device as the pages show it, and its print preview.
  TConfigReport CurrentReport();
  void PreviewReport();

  // A door station of the right model answered for the first time since it was linked.
  void CheckNewDevice();
  // Shows whether a door station is linked: the link labels, and the buttons that talk to
  // the station, which are disabled and say why while none is.
  void ShowDeviceLinked(bool linked);
  // Shows "Unknown" in every identity label of the Information page.
  void ClearDevInfo();
  // Asks to save a changed card list; Cancel abandons the calling operation silently.
  void QuerySaveAccessFile();

  // The device data has been edited since it was created, loaded or saved.
  bool DataChanged() const { return FDataChanged; }

 signals:
  // DataChanged turned to changed.
  void DataChangedChanged(bool changed);

 public:
  const TDevice_VKD27S& Device() const { return *FDevice; }
  QTabWidget* WorkPage() const { return FWorkPage; }
  QLabel* Label_PDevLink() const { return FInfo.Label_PDevLink; }
  QLabel* Label_PDevUnLink() const { return FInfo.Label_PDevUnLink; }
  QTimer* ScanTimer() const;
  QCheckBox* Chk_ScanFromDevice() const;
  TAccessFilePage* AccessFilePage() const { return FAccessFile; }
  TDebugPage* DebugPage() const { return FDebug; }
  TTracePage* TracePage() const { return FTrace; }

  // The handlers of the buttons, also reachable without a click.
  void Btn_UploadClick();
  void Btn_ParameterDownloadClick();
  void Btn_AdvParameterDownloadClick();
  void Btn_DownloadTagsClick();
  void Btn_ClearTagsClick();
  void Btn_ResetParamsClick();
  void Btn_ResetAdvParamsClick();
  void Btn_DownloadRoomTableClick();
  void Btn_BackupAccessClick();
  void Btn_RestoreAccessClick();
  void Btn_AddAccessClick();
  void Btn_DeleteAccessClick();
  void Btn_ViewCardClick();
  void Btn_ClearCardClick();
  void Btn_RestoreBackupClick();
  void Btn_SettingManangerCardClick();

 private:
  void BuildLayout();
  void BuildBottomBar(QWidget* parent);
  void ConnectHandlers();
  void SetChanged() { SetDataChanged(true); }
  void SetDataChanged(bool changed);
  void WorkPageChange(int index);
  QList<QPushButton*> LinkButtons() const;
  void ShowLinkButtons();

  // Shows the page and tab of an entry the station would not take, puts the focus in it and
  // stops the operation with what is wrong; nothing without a problem.
  void StopAtEntry(const std::optional<TEntryProblem>& problem);
  // The entries a device file keeps.
  void CheckSavedEntries();

  void ShowParams();
  void CollectParams();
  void ShowAdvParams();
  void CollectAdvParams();
  void ShowRoomTable();
  // Returns how many rows at the front of the device's table came from the grid.
  int CollectRoomTable();
  void CollectAll();
  void ShowDevInfo();
  void ShowAccessInfo();
  QString GetCusLabel(const QString& raw) const;
  void ShowTitle(const QString& fileName);

  // Moves the bar one step on (negative) or to position, and lets the window repaint.
  void StepProgress(int position);
  void ShowProgress(const TProgressState& state);
  // Runs a long device operation: hourglass and no input while it runs; at its end the bar
  // is hidden and the tip emptied. Returns the failure's text, if any.
  std::optional<QString> RunExchange(const std::function<void()>& operation);
  // The same for an operation the user started: a failure is shown and then abandons the
  // caller silently.
  void RunDeviceOperation(const std::function<void()>& operation);
  // After a download has been written: reads scope back, one request for each part, and
  // tells the user the outcome: "APP_DownloadSucc" when the station kept everything, which
  // fields it did not, or that the values were written but could not be checked (a failed
  // read-back is no failed download).
  void CheckDownloadWritten(const TCompareScope& scope);
  // Tells the user once what the last ShowRoomTable could not show as it stands; for rows
  // the grid could not show at all, asks whether to remove them.
  void ReportRoomTableNotice();
  void BuildAccessFilePage(QWidget* page);

  // The access page's checks: each is an error stop when it fails.
  void CheckDeviceLinked();
  void CheckAccessSupport();
  // Every card of the station, read with the bar and tip; none without access control.
  // Shows the card list file and, after OK, replaces the station's cards with it.
  void RestoreCardFile(const QString& file);
  std::optional<TCardStore> UploadCards();
  enum class TCardListMode { View, Delete, Download };
  // The card view dialog; true when it was closed with OK.
  bool ShowCardList(TCardListMode mode, const TCardList& cards, const QString& mcardAdd,
                    const QString& mcardDel);

  IWorkFrameHost& FHost;
  std::unique_ptr<TDevice_VKD27S> FDevice;
  std::unique_ptr<TFrameLink> FLink;
  bool FDataChanged = false;
  // The data came from this device file's model, not from a station: its report shows the
  // file's values only. Empty after New and Upload.
  std::optional<QString> FFileModel;
  bool FDeviceLinked = false;
  int FExchangeDepth = 0;  // RunExchange calls under way
  bool FNewDeviceCheckPending = false;
  std::optional<TCusLabelList> FCusLabelList;
  // What the last ShowRoomTable could not show as it stands, to be reported once it is safe
  // to ask.
  QStringList FRefusedRows;
  QStringList FShortenedRows;

  QTabWidget* FWorkPage = nullptr;
  TInfoPage FInfo;
  TParamPage FParam;
  TAdvancePage FAdvance;
  TRoomTablePage* FRoomTable = nullptr;
  TAccessPage FAccess;
  TDebugPage* FDebug = nullptr;
  TTracePage* FTrace = nullptr;
  int FShownPage = 0;
  QPushButton* FBtn_Upload = nullptr;
  QLabel* FLabel_UploadTip = nullptr;
  QProgressBar* FProgressBar = nullptr;
  TAccessFilePage* FAccessFile = nullptr;
};
