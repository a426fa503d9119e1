/*
 * Builds the station editor: a tab widget whose seven pages are built in a fixed order, and a
 * bottom bar with the upload button, tip and progress bar. It also makes the connections that
 * route button clicks to the frame's handlers and editor changes to the changed flag. The device
 * object is the shared state: Show operations fill pages from it, and Collect operations write
 * pages back into it. The debug, trace and access-file pages reach the station through the frame's
 * link and report progress on the frame's bar. Link state and running exchanges together decide
 * which station buttons are enabled, and leaving the trace page first tries to stop a running
 * trace.
 */
#include "ui/DefDeviceWorkFrame.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

#include "device/Device_VKD27S.h"
#include "gui/Abort.h"
#include "gui/AppPath.h"
#include "gui/MessageBoxes.h"
#include "gui/SafeConnect.h"
#include "lang/LanguageStr.h"
#include "ops/OpProgress.h"
#include "report/ReportStamp.h"
#include "ui/AccessFilePage.h"
#include "ui/BusyState.h"
#include "ui/DebugPage.h"
#include "ui/FrameLink.h"
#include "ui/ReportPreview.h"
#include "ui/RoomTablePage.h"
#include "ui/TracePage.h"

namespace {

// Page order is fixed: other code refers to the pages by index.
constexpr const char* kPageNames[] = {"Page_Info",   "Page_Param",     "Page_AdvParam",
                                      "Page_Access", "Page_RoomTable", "Page_Debug",
                                      "Page_Trace"};
// Indexes into kPageNames: 3 is Page_Access, 5 Page_Debug and 6 Page_Trace; reordering the names
// needs these changed too.
constexpr int kPageAccess = 3;
constexpr int kPageDebug = 5;
constexpr int kPageTrace = 6;

// The inner area of a page, which scrolls when the window is smaller than the page needs
// (a small screen, a large scale factor); the page's widgets stay the page's descendants.
QWidget* ScrollingPage(QWidget* page) {
  // The scroll area fills the page through a margin-free layout; widgetResizable lets the inner
  // widget follow the area's size.
  auto* area = new QScrollArea(page);
  area->setWidgetResizable(true);
  area->setFrameShape(QFrame::NoFrame);
  auto* inner = new QWidget(area);
  area->setWidget(inner);
  auto* layout = new QVBoxLayout(page);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(area);
  return inner;
}

}  // namespace

TDefDeviceWorkFrame::TDefDeviceWorkFrame(QWidget* owner, IWorkFrameHost& host)
    : TBaseFrame(owner),
      FHost(host),
      FDevice(std::make_unique<TDevice_VKD27S>()),
      FLink(std::make_unique<TFrameLink>(host)) {
  setObjectName(QStringLiteral("DefDeviceWorkFrame"));
  // The device starts with an empty model before any page is built and filled from it.
  FDevice->SetModel(QString());
  BuildLayout();
  // Handlers are connected after BuildLayout because they need the buttons and editors it creates.
  ConnectHandlers();
  // Filling the defaults goes through the now-connected change signals and marks the data changed,
  // so the flag is reset right after; a new frame starts unchanged.
  Btn_ResetParamsClick();
  SetDataChanged(false);
  // A missing file leaves FCusLabelList empty, and GetCusLabel then shows the reported texts
  // unchanged.
  FCusLabelList = TCusLabelList::Load(AppPath() + QStringLiteral("CusLabel.ini"));
  ApplyLanguage();
  // The debug and trace lists are stamped with the station and project of this frame.
  SetReportStampSource([this] { return ReportStamp(ReportFactsOf(*FDevice)); });
}

TDefDeviceWorkFrame::~TDefDeviceWorkFrame() {
  // The stamp source captures this; it is cleared so nothing calls into a destroyed frame.
  SetReportStampSource({});
}

void TDefDeviceWorkFrame::BuildLayout() {
  auto* bkPanel = new QWidget(this);
  bkPanel->setObjectName(QStringLiteral("BKPanel"));
  FWorkPage = new QTabWidget(bkPanel);
  FWorkPage->setObjectName(QStringLiteral("WorkPage"));
  for (const char* name : kPageNames) {
    auto* page = new QWidget(FWorkPage);
    page->setObjectName(QLatin1String(name));
    FWorkPage->addTab(page, QString());
  }
  // Each page's content goes into a scroll area's inner widget, not into the tab page itself.
  FInfo.Build(ScrollingPage(FWorkPage->widget(0)));
  FParam.Build(ScrollingPage(FWorkPage->widget(1)));
  FAdvance.Build(ScrollingPage(FWorkPage->widget(2)));
  FRoomTable = new TRoomTablePage(ScrollingPage(FWorkPage->widget(4)));
  FAccess.Build(ScrollingPage(FWorkPage->widget(kPageAccess)));
  // Needs FAccess built first, because the file page lives in its AccessPager_File sub-page.
  BuildAccessFilePage(FAccess.AccessPager_File);
  // The debug page runs its checks through RunDeviceOperation and shows progress on this frame's
  // bar.
  FDebug = new TDebugPage(
      ScrollingPage(FWorkPage->widget(kPageDebug)), *FLink,
      {[this](const std::function<void()>& operation) { RunDeviceOperation(operation); },
       [this](const TProgressState& state) { ShowProgress(state); }});
  FTrace = new TTracePage(ScrollingPage(FWorkPage->widget(kPageTrace)), *FLink);
  FWorkPage->setCurrentIndex(0);

  auto* panelLayout = new QVBoxLayout(bkPanel);
  panelLayout->setContentsMargins(6, 6, 6, 6);
  panelLayout->setSpacing(6);
  panelLayout->addWidget(FWorkPage, 1);
  // panelLayout must exist before BuildBottomBar, which appends to parent->layout().
  BuildBottomBar(bkPanel);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(bkPanel);
}

void TDefDeviceWorkFrame::BuildBottomBar(QWidget* parent) {
  auto* bar = new QWidget(parent);
  bar->setObjectName(QStringLiteral("AdvPanel1"));
  FBtn_Upload = new QPushButton(bar);
  FBtn_Upload->setObjectName(QStringLiteral("Btn_Upload"));
  FBtn_Upload->setMinimumWidth(110);
  FLabel_UploadTip = new QLabel(bar);
  FLabel_UploadTip->setObjectName(QStringLiteral("Label_UploadTip"));
  FLabel_UploadTip->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  FProgressBar = new QProgressBar(bar);
  FProgressBar->setObjectName(QStringLiteral("ProgressBar"));
  FProgressBar->setFixedWidth(260);
  FProgressBar->setTextVisible(false);
  // The bar stays hidden until StepProgress first shows it.
  FProgressBar->setVisible(false);
  auto* layout = new QHBoxLayout(bar);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(FBtn_Upload);
  layout->addWidget(FLabel_UploadTip, 1);
  layout->addWidget(FProgressBar);
  parent->layout()->addWidget(bar);
}

void TDefDeviceWorkFrame::ConnectHandlers() {
  const auto click = [this](QPushButton* button, void (TDefDeviceWorkFrame::*handler)()) {
    SafeConnect(button, &QPushButton::clicked, this, handler);
  };
  click(FBtn_Upload, &TDefDeviceWorkFrame::Btn_UploadClick);
  click(FInfo.Btn_ClearTags, &TDefDeviceWorkFrame::Btn_ClearTagsClick);
  click(FInfo.Btn_DownloadTags, &TDefDeviceWorkFrame::Btn_DownloadTagsClick);
  click(FParam.Btn_ResetParams, &TDefDeviceWorkFrame::Btn_ResetParamsClick);
  click(FParam.Btn_ParameterDownload, &TDefDeviceWorkFrame::Btn_ParameterDownloadClick);
  click(FAdvance.Btn_ResetAdvParams, &TDefDeviceWorkFrame::Btn_ResetAdvParamsClick);
  click(FAdvance.Btn_AdvParameterDownload, &TDefDeviceWorkFrame::Btn_AdvParameterDownloadClick);
  click(FRoomTable->Btn_DownloadRoomTable(), &TDefDeviceWorkFrame::Btn_DownloadRoomTableClick);
  click(FAccess.Btn_BackupAccess, &TDefDeviceWorkFrame::Btn_BackupAccessClick);
  click(FAccess.Btn_RestoreAccess, &TDefDeviceWorkFrame::Btn_RestoreAccessClick);
  click(FAccess.Btn_AddAccess, &TDefDeviceWorkFrame::Btn_AddAccessClick);
  click(FAccess.Btn_DeleteAccess, &TDefDeviceWorkFrame::Btn_DeleteAccessClick);
  click(FAccess.Btn_ViewCard, &TDefDeviceWorkFrame::Btn_ViewCardClick);
  click(FAccess.Btn_ClearCard, &TDefDeviceWorkFrame::Btn_ClearCardClick);
  click(FAccess.Btn_RestoreBackup, &TDefDeviceWorkFrame::Btn_RestoreBackupClick);
  click(FAccess.Btn_SettingManangerCard, &TDefDeviceWorkFrame::Btn_SettingManangerCardClick);
  SafeConnect(FRoomTable, &TRoomTablePage::FieldError, this, [this](const QString& message) {
    // Shown after the grid has finished with the refused edit.
    QMetaObject::invokeMethod(this, Guarded([message] { ShowError(message); }),
                              Qt::QueuedConnection);
  });
  // WorkPageChange receives only the new index; FShownPage keeps the one being left.
  SafeConnect(FWorkPage, &QTabWidget::currentChanged, this, &TDefDeviceWorkFrame::WorkPageChange);
  // Every change of an editor, by the user or by the frame filling it, marks the data
  // changed, and so does every edit of the room table grid.
  const auto changed = [this] { SetChanged(); };
  SafeConnect(FInfo.Edit_ProjectName, &QLineEdit::textChanged, this, changed);
  SafeConnect(FInfo.Edit_DeviceName, &QLineEdit::textChanged, this, changed);
  FParam.OnChange(this, changed);
  FAdvance.OnChange(this, changed);
  // The room table is saved in the device file too.
  connect(FRoomTable, &TRoomTablePage::Changed, this, changed);
}

void TDefDeviceWorkFrame::SetDataChanged(bool changed) {
  // Emits only on a real change, so listeners see each flip once.
  if (changed != FDataChanged) {
    FDataChanged = changed;
    emit DataChangedChanged(changed);
  }
}

QList<QPushButton*> TDefDeviceWorkFrame::LinkButtons() const {
  // The eight buttons that need a linked station; FRoomTable and FAccessFile must already exist.
  return {FBtn_Upload,
          FInfo.Btn_DownloadTags,
          FParam.Btn_ParameterDownload,
          FAdvance.Btn_AdvParameterDownload,
          FRoomTable->Btn_DownloadRoomTable(),
          FAccessFile->Btn_DownloadFile(),
          FDebug->Btn_OnlineCheck(),
          FDebug->Btn_Diagnose()};
}

void TDefDeviceWorkFrame::ShowDeviceLinked(bool linked) {
  // The labels follow every call; the buttons are redone only when the linked state flips.
  FInfo.Label_PDevLink->setVisible(linked);
  FInfo.Label_PDevUnLink->setVisible(!linked);
  if (linked != FDeviceLinked) {
    FDeviceLinked = linked;
    ShowLinkButtons();
  }
}

void TDefDeviceWorkFrame::ShowLinkButtons() {
  const QString notConnected = LangText("APP_DeviceNotConnected");
  for (QPushButton* button : LinkButtons()) {
    // Enabled only while linked and while no exchange is under way (FExchangeDepth 0).
    button->setEnabled(FDeviceLinked && FExchangeDepth == 0);
    const QString ownTip = button == FBtn_Upload ? LangText("Btn_UploadHint") : QString();
    // When linked, upload shows its own hint and the others no tip; when unlinked, all say the
    // station is not connected.
    button->setToolTip(FDeviceLinked ? ownTip : notConnected);
  }
}

void TDefDeviceWorkFrame::WorkPageChange(int index) {
  // A trace keeps the bus to itself: leaving its page stops it, and a failed stop keeps the
  // page.
  if (FShownPage == kPageTrace && index != kPageTrace && FTrace->StopPending()) {
    FTrace->Btn_StopTraceClick();
    if (FTrace->StopPending()) {
      // Blocks currentChanged so that switching back does not re-enter WorkPageChange; FShownPage
      // stays the trace page.
      const QSignalBlocker quiet(FWorkPage);
      FWorkPage->setCurrentIndex(kPageTrace);
      return;
    }
  }
  FShownPage = index;
  // Upload is hidden on the access, debug and trace pages and shown on the other four.
  FBtn_Upload->setVisible(index != kPageAccess && index != kPageDebug && index != kPageTrace);
  if (index == kPageAccess) {
    // Each arrival at the access page calls AccessPagerChange on the file page.
    FAccessFile->AccessPagerChange();
  }
}

void TDefDeviceWorkFrame::OpenCardFile(const QString& file) {
  FWorkPage->setCurrentIndex(kPageAccess);
  // setCurrentIndex runs WorkPageChange at once; if the trace refused to stop, the index is still
  // the trace page.
  if (FWorkPage->currentIndex() != kPageAccess) {
    Abort();  // a trace that could not be stopped keeps its page
  }
  FAccess.AccessPager->setCurrentWidget(FAccess.AccessPager_File);
  FAccessFile->OpenAccessFile(file);
}

void TDefDeviceWorkFrame::BuildAccessFilePage(QWidget* page) {
  // Services: the link, the device, a runner that wraps each file operation in RunDeviceOperation
  // with a TOpProgress feeding this frame's bar, and a test of whether the access page is shown.
  TAccessFileServices services{
      *FLink, *FDevice,
      [this](const std::function<void(TOpProgress&)>& operation) {
        RunDeviceOperation([&] {
          TOpProgress progress([this](const TProgressState& state) { ShowProgress(state); });
          operation(progress);
        });
      },
      [this] { return FWorkPage->currentIndex() == kPageAccess; }};
  FAccessFile = new TAccessFilePage(page, std::move(services));
  FAccessFile->AttachPager(FAccess.AccessPager, TAccessPage::kDevicePage);
}

QTimer* TDefDeviceWorkFrame::ScanTimer() const {
  return FAccessFile->ScanTimer();
}

QCheckBox* TDefDeviceWorkFrame::Chk_ScanFromDevice() const {
  return FAccessFile->Chk_ScanFromDevice();
}

void TDefDeviceWorkFrame::StopAtEntry(const std::optional<TEntryProblem>& problem) {
  if (!problem) {
    return;
  }
  // Every tab widget in the frame is searched, so both the page tab and any sub-tab holding the
  // editor get selected.
  for (QTabWidget* tabs : findChildren<QTabWidget*>()) {
    for (int tab = 0; tab < tabs->count(); ++tab) {
      if (tabs->widget(tab)->isAncestorOf(problem->Editor)) {
        tabs->setCurrentIndex(tab);
      }
    }
  }
  problem->Editor->setFocus();
  // Spin boxes and line edits get their whole text selected, so typing replaces it.
  if (auto* spin = qobject_cast<QAbstractSpinBox*>(problem->Editor)) {
    spin->selectAll();
  } else if (auto* edit = qobject_cast<QLineEdit*>(problem->Editor)) {
    edit->selectAll();
  }
  ShowErrorAndAbort(problem->Message);
}

void TDefDeviceWorkFrame::CheckSavedEntries() {
  // The parameter page is checked before the advanced page's tone volume.
  StopAtEntry(FParam.Check());
  StopAtEntry(FAdvance.CheckToneVolume());
}

void TDefDeviceWorkFrame::ShowParams() {
  FParam.Show(*FDevice);
  // setText fires textChanged, so showing the names marks the data changed.
  FInfo.Edit_ProjectName->setText(FDevice->ProjectName());
  FInfo.Edit_DeviceName->setText(FDevice->DeviceName());
}

void TDefDeviceWorkFrame::CollectParams() {
  FParam.Collect(*FDevice);
}

void TDefDeviceWorkFrame::ShowAdvParams() {
  FAdvance.Show(*FDevice);
}

void TDefDeviceWorkFrame::CollectAdvParams() {
  FAdvance.Collect(*FDevice);
}

void TDefDeviceWorkFrame::ShowRoomTable() {
  const TRoomTablePage::TShowNotice notice = FRoomTable->ShowRoomTable(*FDevice);
  // Kept for ReportRoomTableNotice; the next ShowRoomTable overwrites them.
  FRefusedRows = notice.Refused;
  FShortenedRows = notice.Shortened;
  // A box now would sit under the hourglass of a running operation, which drops its clicks;
  // the operation reports the rows once it has ended, and Open once the file is shown.
}

void TDefDeviceWorkFrame::ReportRoomTableNotice() {
  const QString gap = QStringLiteral("\n\n");
  QStringList parts;
  if (!FShortenedRows.isEmpty()) {
    parts << LangText("APP_RoomTableRowsShortened") + gap + FShortenedRows.join(u'\n');
  }
  const bool refused = !FRefusedRows.isEmpty();
  if (refused) {
    parts << LangText("APP_RoomTableRowsNotShown") + gap + FRefusedRows.join(u'\n') + gap +
                 LangText("APP_RemoveRowsNotShown");
  }
  // Cleared before any box is shown, so each notice is told once.
  FShortenedRows.clear();
  FRefusedRows.clear();
  if (parts.isEmpty()) {
    return;
  }
  const QString text = parts.join(gap);
  // Shortened rows alone only inform; refused rows ask, and Yes drops them from the grid and marks
  // the data changed. For example, one shortened row and no refused row give an info box.
  if (!refused) {
    ShowInfo(text);
  } else if (ConfirmYesNo(text)) {
    FRoomTable->DropRefusedRows();
    SetChanged();
  }
}

int TDefDeviceWorkFrame::CollectRoomTable() {
  return FRoomTable->CollectRoomTable(*FDevice);
}

void TDefDeviceWorkFrame::CollectAll() {
  CollectParams();
  CollectAdvParams();
  // The row count CollectRoomTable returns is not needed here.
  CollectRoomTable();
}

QString TDefDeviceWorkFrame::GetCusLabel(const QString& raw) const {
  return FCusLabelList ? FCusLabelList->Map(raw) : raw;
}

void TDefDeviceWorkFrame::ShowDevInfo() {
  FInfo.Label_Model->setText(GetCusLabel(FDevice->Model()));
  FInfo.Label_HDVer->setText(GetCusLabel(FDevice->HDVersion()));
  FInfo.Label_SoftVer->setText(GetCusLabel(FDevice->SoftVersion()));
  const double voltage = FDevice->WorkVoltage();
  // A positive voltage shows with two decimals in a width of 5, so 12.5 gives "12.50"; zero or
  // below shows Unknown.
  FInfo.Label_WorkVoltage->setText(voltage > 0 ? QString::asprintf("%5.2f", voltage)
                                               : LangText("APP_Unknown"));
  ShowAccessInfo();
}

void TDefDeviceWorkFrame::ShowAccessInfo() {
  const bool have = FDevice->HaveAccess();
  FInfo.Label_AccessControl->setText(LangText(have ? "APP_Support" : "APP_NotSupport"));
  // Without access control the count shows 0, whatever the device holds.
  FInfo.Label_AccessCardNumber->setText(have ? QString::number(FDevice->CardCount())
                                             : QStringLiteral("0"));
}

void TDefDeviceWorkFrame::ClearDevInfo() {
  for (QLabel* label : FInfo.IdentityLabels()) {
    label->setText(LangText("APP_Unknown"));
  }
}

void TDefDeviceWorkFrame::StepProgress(int position) {
  // The bar ignores a value past its end; a long operation's bar then simply stays full.
  const int next = position < 0 ? FProgressBar->value() + 1 : position;
  FProgressBar->setValue(std::clamp(next, 0, FProgressBar->maximum()));
  FProgressBar->setVisible(true);
  FProgressBar->repaint();
  PumpEvents();
}

void TDefDeviceWorkFrame::ShowProgress(const TProgressState& state) {
  // The maximum is set only when the state brings a different one.
  if (FProgressBar->maximum() != state.Max) {
    FProgressBar->setMaximum(state.Max);
  }
  // An empty TipKey keeps the tip already shown.
  if (!state.TipKey.isEmpty()) {
    QString tip = LangText(state.TipKey);
    // "%d" becomes "Record/RecordCount", such as "3/40"; with Record 0 it is removed and trimmed,
    // so a trailing "%d" leaves no space.
    const QString number = state.Record > 0
                               ? QStringLiteral("%1/%2").arg(state.Record).arg(state.RecordCount)
                               : QString();
    FLabel_UploadTip->setText(tip.replace(QLatin1String("%d"), number).trimmed());
  }
  StepProgress(state.Position);
}

void TDefDeviceWorkFrame::QuerySaveAccessFile() {
  FAccessFile->QuerySaveAccessFile();
}
