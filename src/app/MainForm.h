#pragma once

#include <QMainWindow>
#include <QPointer>
#include <memory>

#include "link/RS485CommThread.h"
#include "ui/WorkFrameHost.h"

class QAction;
class QDragEnterEvent;
class QDropEvent;
class QFrame;
class QMenu;
class QTimer;
class TDefDeviceWorkFrame;
class TSplashForm;
class TStatusPanel;

// The program's one top-level window. Owns the communication thread and the work frame,
// shows the port and link state in its status bar, hands newly linked door stations to the
// work frame, asks before unsaved data is lost, and switches the interface language.
class TMainForm : public QMainWindow, public IWorkFrameHost {
  Q_OBJECT

 public:
  // splash, when given, is hidden 3 seconds after the window is first shown.
  explicit TMainForm(TSplashForm* splash = nullptr);
  ~TMainForm() override;

  // The work frame's host.
  bool DeviceLinked() const override;
  quint8 ParamVer() const override;
  // The running communication thread, or null before the first activation.
  TRS485CommThread* CommThread() const override { return F485CommThread.get(); }
  void ShowTitle(const QString& title) override;
  TDefDeviceWorkFrame* DefDeviceWorkFrame() const { return FDefDeviceWorkFrame; }
  TStatusPanel* StatusPanel(int index) const { return FStatusPanels[index]; }

  void ApplyLanguage();
  void ReadConfig();
  void SaveConfig();
  void SwitchLanguage(const QString& code);
  // Asks to save the card list and the device data; a Cancel abandons the caller silently.
  void QuerySaveDevice();
  void ShowComSetting();
  void StartCommThread();
  void StopCommThread();

  // First activation starts the thread and the link supervision; later ones do nothing.
  void FormActivate();

  // Opens a device file or a card list named from outside the dialogs; what cannot be
  // opened is shown in a box.
  void OpenFile(const QString& path);
  // The same once the window is up and the splash gone (a file from the command line).
  void OpenFileWhenShown(const QString& path);
  // A later start of the program handed over this file: the window comes to the front.
  void TakeFileFromOtherStart(const QString& path);

 protected:
  void showEvent(QShowEvent* event) override;
  void changeEvent(QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  void BuildMenus();
  void BuildToolBar();
  void BuildStatusBar();
  void BuildTimers();
  QAction* AddAction(QMenu* menu, const char* name, const QString& caption);
  void MarkLanguage(int languageIndex);
  void ShowPortState();

  // The start-up splash is still on screen; nothing may ask the user anything meanwhile.
  bool SplashShowing() const;
  void FormShow();
  bool FormCloseQuery();
  void MM_File_NewClick();
  void MM_File_OpenClick();
  void MM_File_SaveClick();
  void MM_File_SaveAsClick();
  void MM_File_ReportClick();
  void MM_Help_ContentClick();
  void MM_Help_ViewLogClick();
  void MM_Help_AboutClick();
  void BuildRecentMenu(QMenu* recent);
  void FillRecentMenu(QMenu* recent);
  void OpenPendingFile();
  void RS485MonTimerTimer();
  void ComUnlinkTimerTimer();
  void DevUnlinkTimerTimer();
  void WM_NewDevice(TModelReply modelReply);

  std::unique_ptr<TRS485CommThread> F485CommThread;
  TDefDeviceWorkFrame* FDefDeviceWorkFrame = nullptr;
  QPointer<TSplashForm> FSplash;
  bool FShown = false;
  QString FPendingFile;
  QFrame* FBKPanel = nullptr;
  TStatusPanel* FStatusPanels[3] = {};
  QTimer* FRS485MonTimer = nullptr;
  QTimer* FComUnlinkTimer = nullptr;
  QTimer* FDevUnlinkTimer = nullptr;
};
