#include "app/MainForm.h"

#include <QAction>
#include <QActionGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFrame>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QSplashScreen>
#include <QStatusBar>
#include <QTimer>
#include <QVBoxLayout>

#include "app/ConfigFile.h"
#include "app/LanguageFiles.h"
#include "app/LanguageMenu.h"
#include "app/SplashForm.h"
#include "app/StatusPanel.h"
#include "app/WindowGeometry.h"
#include "gui/Abort.h"
#include "gui/ApplicationTitle.h"
#include "gui/MessageBoxes.h"
#include "gui/SafeConnect.h"
#include "lang/LanguageStr.h"
#include "lang/LanguageTable.h"
#include "ui/DefDeviceWorkFrame.h"
#include "ui/TracePage.h"

namespace {

constexpr int kSplashPauseMs = 3000;
constexpr int kClientWidth = 926;
constexpr int kClientHeight = 608;
constexpr int kTitleBarAllowance = 40;

struct TCaption {
  const char* Name;
  const char* Key;
};

constexpr TCaption kMenuCaptions[] = {
    {"MM_File_New", "Label_MM_File_New"},         {"MM_File_Open", "Label_MM_File_Open"},
    {"MM_File_Save", "Label_MM_File_Save"},       {"MM_File_SaveAs", "Label_MM_File_SaveAs"},
    {"MM_File_Exit", "Label_MM_File_Exit"},       {"MM_Setting_Com", "Label_MM_Setting_Com"},
    {"MM_File_Report", "Label_MM_File_Report"},   {"MM_Help_Content", "Label_MM_Help_Content"},
    {"MM_Help_ViewLog", "Label_MM_Help_ViewLog"}, {"MM_Help_About", "Label_MM_Help_About"},
};

constexpr TCaption kSubmenuCaptions[] = {
    {"MM_File", "Label_MM_File"},
    {"MM_Setting", "Label_MM_Setting"},
    {"MM_Help", "Label_MM_Help"},
    {"MM_Setting_Language", "Label_MM_Setting_Language"},
    {"MM_File_Recent", "Label_MM_File_Recent"},
};

}  // namespace

TMainForm::TMainForm(TSplashForm* splash) : FSplash(splash) {
  setObjectName(QStringLiteral("MainForm"));
  FBKPanel = new QFrame(this);
  FBKPanel->setObjectName(QStringLiteral("BKPanel"));
  FBKPanel->setAutoFillBackground(true);
  FBKPanel->setStyleSheet(QStringLiteral("#BKPanel { background: white; }"));
  setCentralWidget(FBKPanel);
  setAcceptDrops(true);
  BuildMenus();
  BuildToolBar();
  BuildStatusBar();
  BuildTimers();

  FDefDeviceWorkFrame = new TDefDeviceWorkFrame(FBKPanel, *this);
  auto* panelLayout = new QVBoxLayout(FBKPanel);
  panelLayout->setContentsMargins(0, 0, 0, 0);
  panelLayout->addWidget(FDefDeviceWorkFrame);
  FDefDeviceWorkFrame->NewDevice();
  connect(FDefDeviceWorkFrame, &TDefDeviceWorkFrame::DataChangedChanged, this,
          &QWidget::setWindowModified);

  ReadConfig();
  ApplyLanguage();
  FDefDeviceWorkFrame->ApplyLanguage();
  FStatusPanels[0]->SetText(LangText("APP_Com"));
  FStatusPanels[1]->SetText(LangText("APP_Device"));
  ShowTitle(UnnamedApplicationTitle());
  // First run: a working area of 926 x 608 where the screen has room for it (its title bar
  // is not known before it is shown); later runs: as the user left the window.
  const QSize designed(kClientWidth, kClientHeight + menuBar()->sizeHint().height() +
                                         statusBar()->sizeHint().height());
  resize(designed.boundedTo(screen()->availableSize() - QSize(0, kTitleBarAllowance)));
  RestoreWindowGeometry(*this);
}

TMainForm::~TMainForm() {
  FRS485MonTimer->stop();
  StopCommThread();
}

bool TMainForm::DeviceLinked() const {
  return F485CommThread && F485CommThread->DeviceLinked() &&
         F485CommThread->DeviceType().left(6) == QLatin1String("VKD27S");
}

quint8 TMainForm::ParamVer() const {
  if (F485CommThread && F485CommThread->DeviceLinked()) {
    return F485CommThread->DeviceParamVer();
  }
  return '0';
}

void TMainForm::ShowTitle(const QString& title) {
  SetApplicationTitle(title);
  // The caption marks unsaved changes with an asterisk.
  setWindowTitle(title + QStringLiteral("[*]"));
}

void TMainForm::ApplyLanguage() {
  for (const TCaption& caption : kSubmenuCaptions) {
    findChild<QMenu*>(QLatin1String(caption.Name))->setTitle(LangText(caption.Key));
  }
  for (const TCaption& caption : kMenuCaptions) {
    findChild<QAction*>(QLatin1String(caption.Name))->setText(LangText(caption.Key));
  }
  // A language can be chosen only when its file lies beside the program.
  for (const TLanguageMenuItem& item : kLanguageMenuItems) {
    auto* action = findChild<QAction*>(QLatin1String(item.Name));
    const QString& text = LangText(item.Key);
    action->setText(text);
    action->setVisible(!text.isEmpty() && !LanguageFilePath(QLatin1String(item.Code)).isEmpty());
  }
}

void TMainForm::MarkLanguage(int languageIndex) {
  if (languageIndex < 0) {
    return;
  }
  const int item = LanguageMenuItemForCode(LanguageTable().at(languageIndex).Code);
  if (item >= 0) {
    findChild<QAction*>(QLatin1String(kLanguageMenuItems[item].Name))->setChecked(true);
  }
}

void TMainForm::ReadConfig() {
  // A damaged file was reported at start; here it only keeps the settings as they are.
  MarkLanguage(LoadConfigFile().LanguageIndex);
}

void TMainForm::SaveConfig() {
  const QString error = SaveConfigFile();
  if (!error.isEmpty()) {
    ShowError(error);
  }
}

void TMainForm::SwitchLanguage(const QString& code) {
  const int index = LanguageIndexOfCode(code);
  if (index < 0) {
    return;
  }
  SetCurLanguageIndex(index);
  const QString damaged = LoadCurrentLanguage();
  ApplyLanguage();
  FDefDeviceWorkFrame->ApplyLanguage();
  MarkLanguage(index);
  SaveConfig();
  if (!damaged.isEmpty()) {
    ShowError(damaged);
  }
}

void TMainForm::QuerySaveDevice() {
  FDefDeviceWorkFrame->QuerySaveAccessFile();
  if (!FDefDeviceWorkFrame->DataChanged()) {
    return;
  }
  // Cancel (and Escape) keeps everything as it is, as the card list's question does.
  switch (ConfirmYesNoCancel(LangText("APP_ConfirmFileSave"))) {
    case TConfirmResult::Yes:
      FDefDeviceWorkFrame->Save();
      return;
    case TConfirmResult::No:
      return;
    case TConfirmResult::Cancel:
      Abort();
  }
}

void TMainForm::MM_File_NewClick() {
  QuerySaveDevice();
  FDefDeviceWorkFrame->NewDevice();
  ShowTitle(UnnamedApplicationTitle());
}

void TMainForm::MM_File_OpenClick() {
  QuerySaveDevice();
  FDefDeviceWorkFrame->LoadFromFile();
}

void TMainForm::MM_File_SaveClick() {
  FDefDeviceWorkFrame->Save();
}
void TMainForm::MM_File_SaveAsClick() {
  FDefDeviceWorkFrame->SaveAs();
}
void TMainForm::MM_File_ReportClick() {
  FDefDeviceWorkFrame->PreviewReport();
}

void TMainForm::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  if (!FShown) {
    FShown = true;
    FormShow();
  }
}

bool TMainForm::SplashShowing() const {
  return FSplash && FSplash->SplashScreen() != nullptr && FSplash->SplashScreen()->isVisible();
}

void TMainForm::FormShow() {
  // A timer, not a sleep: the window paints while the splash is still up.
  QTimer::singleShot(kSplashPauseMs, Qt::PreciseTimer, this, [this] {
    if (FSplash) {
      FSplash->HideSplash();
    }
    OpenPendingFile();  // a box about it must not hide behind the splash
  });
  // Some window managers (and a display without one) never activate a new window; the link
  // must start all the same, so the first show starts it too. Starting it is idempotent.
  QTimer::singleShot(0, this, Guarded([this] { FormActivate(); }));
}

void TMainForm::changeEvent(QEvent* event) {
  QMainWindow::changeEvent(event);
  if (event->type() == QEvent::ActivationChange && isActiveWindow()) {
    RunGuarded([this] { FormActivate(); });
  }
}

void TMainForm::FormActivate() {
  StartCommThread();
  if (!FRS485MonTimer->isActive()) {
    FRS485MonTimer->start();
  }
}

void TMainForm::closeEvent(QCloseEvent* event) {
  bool close = false;
  RunGuarded([this, &close] { close = FormCloseQuery(); });
  if (close) {
    SaveWindowGeometry(*this);
  }
  event->setAccepted(close);
}

bool TMainForm::FormCloseQuery() {
  try {
    QuerySaveDevice();
  } catch (const EAbort&) {
    return false;  // the user cancelled: the program stays open
  }
  FRS485MonTimer->stop();
  FDefDeviceWorkFrame->TracePage()->EndBeforeClose();
  StopCommThread();
  FDefDeviceWorkFrame->ScanTimer()->stop();
  FDefDeviceWorkFrame->Chk_ScanFromDevice()->setChecked(false);
  return true;
}
