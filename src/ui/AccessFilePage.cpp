/*
 * Runs the access file page. An in-memory dataset of card rows with UserCode and CardNo fields is
 * shown in a grid through a table model, beside file, import, add, delete and download buttons and
 * a quick scan input. Dataset hooks keep the rules: at most kMaxCards rows, card numbers cut to
 * their last 8 characters, and no duplicates or master cards. Refusals are thrown as ECardRowError
 * and shown in one box per user action. Posts and deletes mark the file changed and update the
 * count. Tab changes and tab bar clicks that lead to the device tab first ask whether to save the
 * file.
 */
#include "ui/AccessFilePage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>
#include <utility>

#include "data/DatasetTableModel.h"
#include "data/MyField.h"
#include "data/MySimpleADODataset.h"
#include "gui/Abort.h"
#include "gui/MessageBoxes.h"
#include "gui/SafeConnect.h"
#include "gui/RecentFiles.h"
#include "lang/LanguageStr.h"
#include "ops/CardNoCheck.h"
#include "ui/AccessGridDelegate.h"
#include "ui/PageWidgets.h"

namespace {

// Longer numbers keep their last 8 characters: "1234567890" becomes "34567890".
constexpr int kCardNoLength = 8;
constexpr int kScanIntervalMs = 100;

// A row the table's checks refuse; its message is already in the current language.
class ECardRowError : public EVkdError {
 public:
  // The duplicate flag lets ShowRowError put the user back into the card number cell.
  ECardRowError(const QString& message, bool duplicate)
      : EVkdError(message), FDuplicate(duplicate) {}
  bool Duplicate() const { return FDuplicate; }

 private:
  bool FDuplicate;
};

}  // namespace

// The order matters. The fields must exist before BuildGrid reads FCardNo->Index().
// ConnectHandlers finds the buttons by name under the page, so the layout must be built first.
// ResetAccessList needs the file label to show the unnamed file.
TAccessFilePage::TAccessFilePage(QWidget* page, TAccessFileServices services)
    : QObject(page),
      FPage(page),
      FServices(std::move(services)),
      FQuery(new TMySimpleADODataset(this)) {
  FQuery->setObjectName(QStringLiteral("Query_Access"));
  BuildTable();
  BuildLayout(page);
  ConnectHandlers();
  ResetAccessList();
}

TAccessFilePage::~TAccessFilePage() = default;

void TAccessFilePage::BuildTable() {
  FUserCode = FQuery->AddField<TMyWideStringField>(QStringLiteral("UserCode"), 10);
  FUserCode->SetAlignment(Qt::AlignCenter);
  FCardNo = FQuery->AddField<TMyWideStringField>(QStringLiteral("CardNo"), 20);
  FCardNo->SetAlignment(Qt::AlignCenter);
  FCardNo->SetRequired(true);
  // Every change of the card number goes through Query_AccessCardNoChange, which cuts it to 8
  // characters.
  FCardNo->OnChange = [this](TField&) { Query_AccessCardNoChange(); };
  FQuery->OnNewRecord = [this](TMySimpleADODataset&) {
    // New rows start with user code "00".
    FUserCode->SetAsString(QStringLiteral("00"));
  };
  FQuery->BeforeInsert = [this](TMySimpleADODataset&) { Query_AccessBeforeInsert(); };
  // Remembers the number a row had when editing began, so BeforePost can tell an untouched number
  // from a real duplicate.
  FQuery->AfterEdit = [this](TMySimpleADODataset&) { FSaveCardNo = FCardNo->AsString(); };
  FQuery->BeforePost = [this](TMySimpleADODataset&) { Query_AccessBeforePost(); };
  FQuery->AfterPost = [this](TMySimpleADODataset&) { Query_AccessAfterChange(); };
  // Deleting marks the file changed just as posting does.
  FQuery->AfterDelete = [this](TMySimpleADODataset&) { Query_AccessAfterChange(); };
  // Opening the dataset shows its card count at once.
  FQuery->AfterOpen = [this](TMySimpleADODataset&) { ShowCardCount(); };
}

void TAccessFilePage::BuildGrid(QWidget* parent) {
  FModel = new TDatasetTableModel(FQuery, this);
  FGrid = new QTableView(parent);
  FGrid->setObjectName(QStringLiteral("Grid_Access"));
  FGrid->setModel(FModel);
  FDelegate = new TAccessGridDelegate(FGrid);
  FGrid->setItemDelegate(FDelegate);
  FGrid->setSelectionBehavior(QAbstractItemView::SelectItems);
  FGrid->setSelectionMode(QAbstractItemView::SingleSelection);
  // The editor opens on the cell the user moves to, as soon as it becomes current.
  FGrid->setEditTriggers(QAbstractItemView::AllEditTriggers);
  FGrid->setAlternatingRowColors(true);
  FGrid->verticalHeader()->setDefaultSectionSize(24);
  FGrid->verticalHeader()->setMinimumWidth(36);
  QHeaderView* header = FGrid->horizontalHeader();
  header->setHighlightSections(false);
  header->setStretchLastSection(true);
  // The card number comes first on screen.
  header->moveSection(FCardNo->Index(), 0);
  FGrid->setColumnWidth(FCardNo->Index(), 180);
  // Clicks on the viewport reach eventFilter, which posts the pending row when the click misses
  // every cell.
  FGrid->viewport()->installEventFilter(this);
  // Moving to another row moves the table's cursor, which posts the row left.
  SafeConnect(FGrid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
              [this](const QModelIndex& current) {
                // Only a move to a row other than the dataset's current one moves the cursor. A
                // refusal from posting the row left is routed through FieldError to the same
                // queued box. FollowCursor then puts the grid back on the dataset's row.
                if (current.isValid() && current.row() != FQuery->CurrentRecord()) {
                  try {
                    FQuery->GotoRecord(current.row());
                  } catch (const EVkdError& error) {
                    emit FModel->FieldError(error.Message());
                  }
                  FollowCursor();
                }
              });
  SafeConnect(FModel, &TDatasetTableModel::FieldError, this, [this](const QString& message) {
    // Shown once the grid has finished with the refused edit.
    const bool duplicate = message == LangText("APP_AlreadyExistsCardNo");
    QMetaObject::invokeMethod(
        this, Guarded([this, message, duplicate] { ShowRowError(message, duplicate); }),
        Qt::QueuedConnection);
  });
}

void TAccessFilePage::BuildLayout(QWidget* page) {
  auto* fileRow = new QHBoxLayout;
  fileRow->addWidget(NamedLabel("Label_PCurrFileName", page));
  FLabel_CurrentAccessFile = NamedLabel("Label_CurrentAccessFile", page);
  FLabel_CurrentAccessFile->setTextInteractionFlags(Qt::TextSelectableByMouse);
  // An ignored horizontal size policy keeps a long path from widening the page; the tooltip
  // carries the full text.
  FLabel_CurrentAccessFile->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  fileRow->addWidget(FLabel_CurrentAccessFile, 1);

  auto* fileButtons = new QHBoxLayout;
  for (const char* name :
       {"Btn_NewAccessFile", "Btn_OpenAccessFile", "Btn_SaveAccessFile", "Btn_SaveAsAccessFile"}) {
    fileButtons->addWidget(NamedButton(name, page));
  }
  fileButtons->addSpacing(24);
  for (const char* name : {"Btn_Importfromdevice", "Btn_ImportfromFile"}) {
    fileButtons->addWidget(NamedButton(name, page));
  }
  fileButtons->addStretch(1);

  auto* group = new QGroupBox(page);
  group->setObjectName(QStringLiteral("GB_CardList"));
  BuildGrid(group);
  auto* side = new QVBoxLayout;
  auto* count = new QHBoxLayout;
  count->addWidget(NamedLabel("Label_PTotalCardCount", group));
  FLabel_CardCount = NamedLabel("Label_CardCount", group);
  count->addWidget(FLabel_CardCount, 1);
  side->addLayout(count);
  side->addSpacing(8);

  auto* quick = new QGroupBox(group);
  // The group's object name is a caption key, so ApplyOwnCaptions can caption it.
  quick->setObjectName(QStringLiteral("Label_PQuickScanInput"));
  auto* quickGrid = new QGridLayout(quick);
  quickGrid->addWidget(NamedLabel("Label_PUserCode", quick), 0, 0);
  FCB_QuickUserCode = NamedList("CB_QuickUserCode", 0, quick);
  FCB_QuickUserCode->addItems(CardUserCodes());
  quickGrid->addWidget(FCB_QuickUserCode, 0, 1);
  quickGrid->addWidget(NamedLabel("Label_PCardNo", quick), 1, 0);
  FEdit_QuickCardNo = NamedEdit("Edit_QuickCardNo", quick);
  FEdit_QuickCardNo->setMinimumWidth(120);
  // Lets eventFilter take Return and Enter in the quick card number box.
  FEdit_QuickCardNo->installEventFilter(this);
  quickGrid->addWidget(FEdit_QuickCardNo, 1, 1);
  side->addWidget(quick);
  FChk_ScanFromDevice = new QCheckBox(group);
  FChk_ScanFromDevice->setObjectName(QStringLiteral("Chk_ScanFromDevice"));
  side->addWidget(FChk_ScanFromDevice);
  side->addSpacing(12);
  for (const char* name : {"Btn_AccessFileAdd", "Btn_AccessFileDelete", "Btn_ClearFileCard"}) {
    side->addWidget(NamedButton(name, group));
  }
  side->addStretch(1);
  FBtn_DownloadFile = NamedButton("Btn_DownloadFile", group);
  side->addWidget(FBtn_DownloadFile);
  auto* groupLayout = new QHBoxLayout(group);
  groupLayout->addWidget(FGrid, 1);
  groupLayout->addLayout(side);

  FScanTimer = new QTimer(this);
  FScanTimer->setObjectName(QStringLiteral("ScanTimer"));
  // The timer is only created here; this code does not start it.
  FScanTimer->setInterval(kScanIntervalMs);

  auto* layout = new QVBoxLayout(page);
  layout->setContentsMargins(12, 12, 12, 12);
  layout->setSpacing(8);
  layout->addLayout(fileRow);
  layout->addLayout(fileButtons);
  layout->addWidget(group, 1);
}

void TAccessFilePage::ConnectHandlers() {
  const std::pair<const char*, void (TAccessFilePage::*)()> buttons[] = {
      {"Btn_NewAccessFile", &TAccessFilePage::Btn_NewAccessFileClick},
      {"Btn_OpenAccessFile", &TAccessFilePage::Btn_OpenAccessFileClick},
      {"Btn_SaveAccessFile", &TAccessFilePage::Btn_SaveAccessFileClick},
      {"Btn_SaveAsAccessFile", &TAccessFilePage::Btn_SaveAsAccessFileClick},
      {"Btn_Importfromdevice", &TAccessFilePage::Btn_ImportfromdeviceClick},
      {"Btn_ImportfromFile", &TAccessFilePage::Btn_ImportfromFileClick},
      {"Btn_AccessFileAdd", &TAccessFilePage::Btn_AccessFileAddClick},
      {"Btn_AccessFileDelete", &TAccessFilePage::Btn_AccessFileDeleteClick},
      {"Btn_ClearFileCard", &TAccessFilePage::Btn_ClearFileCardClick},
      {"Btn_DownloadFile", &TAccessFilePage::Btn_DownloadFileClick},
  };
  for (const auto& [name, handler] : buttons) {
    SafeConnect(FPage->findChild<QPushButton*>(QLatin1String(name)), &QPushButton::clicked, this,
                handler);
  }
  SafeConnect(FChk_ScanFromDevice, &QCheckBox::clicked, this,
              &TAccessFilePage::Chk_ScanFromDeviceClick);
  SafeConnect(FScanTimer, &QTimer::timeout, this, &TAccessFilePage::ScanTimerTimer);
}

void TAccessFilePage::AttachPager(QTabWidget* pager, int deviceIndex) {
  FPager = pager;
  FDeviceIndex = deviceIndex;
  // FPagerIndex holds the tab shown before each change, so AccessPagerChanged can tell a move from
  // this page to the device tab.
  FPagerIndex = pager->currentIndex();
  pager->tabBar()->installEventFilter(this);
  SafeConnect(pager, &QTabWidget::currentChanged, this, &TAccessFilePage::AccessPagerChanged);
}

// An EAbort from QuerySaveAccessFile means the user chose to stay, so the change is refused.
bool TAccessFilePage::AccessPagerChanging() {
  try {
    QuerySaveAccessFile();
  } catch (const EAbort&) {
    return false;
  }
  return true;
}

void TAccessFilePage::AccessPagerChanged(int index) {
  const int fileIndex = FPager->indexOf(FPage);
  // Only a move from this page's tab straight to the device tab asks; other tab moves pass.
  const bool leaving = FPagerIndex == fileIndex && index == FDeviceIndex;
  FPagerIndex = index;
  // std::exchange also clears FLeaveAsked. After a mouse click, PagerMouseDown has already asked
  // and set it, so the change passes without a second question and the flag resets for the next
  // change.
  if (leaving && !std::exchange(FLeaveAsked, false) && !AccessPagerChanging()) {
    // Changed by the keyboard or the program: back once every listener has seen the change.
    QTimer::singleShot(0, FPager,
                       [pager = FPager, fileIndex] { pager->setCurrentIndex(fileIndex); });
    return;
  }
  // Runs for every change that is allowed, not only for leaving this page.
  AccessPagerChange();
}

void TAccessFilePage::PagerMouseDown(QEvent* event) {
  // A click on the other tab asks while this page still shows; Cancel eats the click.
  const auto* mouse = static_cast<QMouseEvent*>(event);
  const int target = FPager->tabBar()->tabAt(mouse->position().toPoint());
  if (target == FDeviceIndex && FPager->currentWidget() == FPage) {
    if (!AccessPagerChanging()) {
      event->accept();
      // With FEatPagerClick set, eventFilter returns true, so the tab bar never sees the press and
      // the tab stays.
      FEatPagerClick = true;
      return;
    }
    // The question was answered; the coming currentChanged must not repeat it.
    FLeaveAsked = true;
  }
}

void TAccessFilePage::ApplyLanguage() {
  ApplyOwnCaptions(FPage, {"Btn_NewAccessFile", "Btn_OpenAccessFile", "Btn_SaveAccessFile",
                           "Btn_SaveAsAccessFile", "Btn_Importfromdevice", "Btn_ImportfromFile",
                           "Btn_AccessFileAdd", "Btn_AccessFileDelete", "Btn_ClearFileCard",
                           "Btn_DownloadFile", "Label_PCurrFileName", "Label_PTotalCardCount",
                           "Label_PQuickScanInput", "Label_PUserCode", "Label_PCardNo"});
  ApplyCaptions(FPage, {{"GB_CardList", "Label_GB_CardList"},
                        {"Chk_ScanFromDevice", "Label_Chk_ScanFromDevice"}});
  FUserCode->SetDisplayLabel(LangText("Field_Query_AccessUserCode"));
  FCardNo->SetDisplayLabel(LangText("Field_Query_AccessCardNo"));
  // The header texts changed with the display labels, so the view is told to refetch them before
  // the columns are fitted.
  emit FModel->headerDataChanged(Qt::Horizontal, 0, FModel->columnCount() - 1);
  FitColumnsToTexts(FGrid);
  // The path is unchanged, so no recent file is added; this only redraws the label, with the
  // unnamed text in the new language.
  SetCurrentFile(FCurrAccessFile);
}

void TAccessFilePage::Query_AccessBeforeInsert() {
  // Checked before the new row exists, so RowCount counts only the stored rows.
  if (FQuery->RowCount() >= kMaxCards) {
    ShowErrorAndAbort(LangText("APP_MaxCardError"));
  }
}

void TAccessFilePage::Query_AccessCardNoChange() {
  const QString cardNo = FCardNo->AsString();
  if (cardNo.size() > kCardNoLength) {
    FCardNo->SetAsString(cardNo.right(kCardNoLength));
  }
}

void TAccessFilePage::Query_AccessBeforePost() {
  // Rows posted while FLoadingAccess is set skip every check and do not mark the file changed.
  if (FLoadingAccess) {
    return;
  }
  const QString cardNo = FCardNo->AsString();
  // An edited row with an untouched number would find itself, so it skips the search; an inserted
  // row is always searched.
  const bool unchanged = FQuery->State() == TDataSetState::dsEdit && cardNo == FSaveCardNo;
  if (!unchanged && FQuery->UnderFindRecord(QStringLiteral("CardNo"), cardNo, {}, {})) {
    throw ECardRowError(LangText("APP_AlreadyExistsCardNo"), true);
  }
  const TDevice_VKD27S& device = FServices.Device;
  // The master cards come from the services' device, not from this page's FMCard_Add and
  // FMCard_Del.
  if (const TOpMessage* problem = CheckCardNo(cardNo, device.MCard_Add(), device.MCard_Del())) {
    // Translated here, so the message is in the current language when it is shown.
    throw ECardRowError(LangText(problem->Key), false);
  }
}

void TAccessFilePage::Query_AccessAfterChange() {
  if (FLoadingAccess) {
    return;
  }
  ShowCardCount();
  FAccessFileChange = true;
}

void TAccessFilePage::ShowCardCount() {
  FLabel_CardCount->setText(QString::number(FQuery->RecordCount()));
}

void TAccessFilePage::SetCurrentFile(const QString& path) {
  if (path != FCurrAccessFile) {
    AddRecentFile(path);
  }
  FCurrAccessFile = path;
  FLabel_CurrentAccessFile->setText(path.isEmpty() ? LangText("APP_UnNamed")
                                                   : QDir::toNativeSeparators(path));
  FLabel_CurrentAccessFile->setToolTip(FLabel_CurrentAccessFile->text());
}

void TAccessFilePage::ResetAccessList() {
  // Closed first, then recreated empty; the master cards, card owners and file name are cleared
  // with it.
  if (FQuery->Active()) {
    FQuery->Close();
  }
  FQuery->CreateDataSet();
  FMCard_Add.clear();
  FMCard_Del.clear();
  FCardOwners.clear();
  SetCurrentFile(QString());
}

void TAccessFilePage::CommitGridEditor() {
  // An open cell editor lives on the grid's viewport; a button press does not close it.
  for (QWidget* editor : FGrid->viewport()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
    if (editor->isVisible()) {
      FDelegate->Commit(editor);
    }
  }
}

void TAccessFilePage::PostPendingRow() {
  CommitGridEditor();
  try {
    // Posts an open edit or insert. A refused row is shown once, and Abort() then ends the action
    // that needed the row posted.
    FQuery->CheckBrowseMode();
  } catch (const ECardRowError& error) {
    ShowRowError(error.Message(), error.Duplicate());
    Abort();
  }
}

void TAccessFilePage::AppendCard(const QString& cardNo, const QString& userCode) {
  // If setting a field or posting fails, Cancel drops the new row so no half row remains, and the
  // error is rethrown.
  FQuery->Append();
  try {
    FCardNo->SetAsString(cardNo);
    FUserCode->SetAsString(userCode);
    FQuery->Post();
  } catch (...) {
    FQuery->Cancel();
    throw;
  }
}

void TAccessFilePage::ShowRowError(const QString& message, bool duplicate) {
  // A refused row is met again by every path that posts it (the editor's commit, the move to
  // another row, the focus leaving): one box per user action is enough.
  if (FRowErrorShown) {
    return;
  }
  FRowErrorShown = true;
  ShowError(message);
  if (duplicate) {
    // For a duplicate, the card number cell reopens with its text selected for retyping.
    FocusCardNoCell();
  }
  // The reset is queued, so repeats within the current event are silenced and the next user action
  // can show a box again.
  QMetaObject::invokeMethod(
      this, [this] { FRowErrorShown = false; }, Qt::QueuedConnection);
}

void TAccessFilePage::FollowCursor() {
  const int row = FQuery->CurrentRecord();
  const QModelIndex current = FGrid->currentIndex();
  // Nothing to do when the dataset has no record or the grid already shows it.
  if (row < 0 || row == current.row()) {
    return;
  }
  const QModelIndex target =
      FModel->index(row, current.isValid() ? current.column() : FCardNo->Index());
  {
    // The view stores the row it leaves; a row the table has just started must stay open.
    const QSignalBlocker quiet(FGrid->selectionModel());
    FGrid->selectionModel()->setCurrentIndex(target, QItemSelectionModel::ClearAndSelect);
  }
  FGrid->scrollTo(target);
  FGrid->viewport()->update();
}

void TAccessFilePage::FocusCardNoCell() {
  const int row = FQuery->CurrentRecord();
  if (row < 0) {
    return;
  }
  const QModelIndex cell = FModel->index(row, FCardNo->Index());
  {
    const QSignalBlocker quiet(FGrid->selectionModel());
    FGrid->selectionModel()->setCurrentIndex(cell, QItemSelectionModel::ClearAndSelect);
  }
  FGrid->setFocus();
  // Opens the editor on the cell; selecting all its text lets typing replace the number.
  FGrid->edit(cell);
  for (auto* editor : FGrid->viewport()->findChildren<QLineEdit*>()) {
    editor->selectAll();
  }
}

bool TAccessFilePage::eventFilter(QObject* watched, QEvent* event) {
  if (FPager != nullptr && watched == FPager->tabBar() &&
      event->type() == QEvent::MouseButtonPress) {
    RunGuarded([this, event] { PagerMouseDown(event); });
    // Returns true, eating the press, only when PagerMouseDown refused the move; the flag is
    // cleared for the next click.
    return std::exchange(FEatPagerClick, false);
  }
  if (watched == FGrid->viewport() && event->type() == QEvent::MouseButtonPress) {
    Grid_AccessViewMouseDown(watched, event);
  } else if (watched == FEdit_QuickCardNo && event->type() == QEvent::KeyPress) {
    const auto* key = static_cast<QKeyEvent*>(event);
    // Only Shift, Control and Alt count, so the keypad's Enter, which comes with the keypad
    // modifier, still adds the card.
    const Qt::KeyboardModifiers held =
        key->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && held == 0) {
      RunGuarded([this] { Edit_QuickCardNoKeyDown(); });
      // The key is consumed and never reaches the line edit.
      return true;
    }
  }
  return QObject::eventFilter(watched, event);
}

void TAccessFilePage::Grid_AccessViewMouseDown(QObject*, QEvent* event) {
  const auto* mouse = static_cast<QMouseEvent*>(event);
  // A click on a cell is left to the view; only a click outside every cell posts the pending row.
  if (FGrid->indexAt(mouse->position().toPoint()).isValid()) {
    return;
  }
  RunGuarded([this] { PostPendingRow(); });
}
