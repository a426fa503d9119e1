/*
 * Builds the Debug page's result table, its panel with the range and buttons, and a read-only grid
 * over the table. It then runs online or diagnose checks over a user-code range and appends one
 * row for each answer. The table's fields are created once, and the dataset is recreated empty
 * before each check. The grid shows the visible fields through a model, with the state column
 * moved after the name and the voltage columns shown only for a diagnose. Whether those columns
 * show is the page's only record of which check ran last, and printing and exporting choose their
 * layout from it.
 */
#include "ui/DebugPage.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QVBoxLayout>

#include "data/DatasetTableModel.h"
#include "data/MySimpleADODataset.h"
#include "lang/LanguageStr.h"
#include "ops/OpProgress.h"
#include "ops/TableExport.h"
#include "ui/ExportDialog.h"
#include "ui/OnlineState.h"
#include "ui/PageWidgets.h"
#include "ui/ReportPreview.h"

namespace {

// Initial upper end of the checked user-code range; both spin boxes are limited to
// kFirstUserCode..kLastUserCode.
constexpr int kDefaultEndAddr = 8;

}  // namespace

TDebugPage::TDebugPage(QWidget* page, IBusLink& link, THooks hooks)
    : QObject(page),
      FPage(page),
      FLink(link),
      FHooks(std::move(hooks)),
      FQuery(new TMySimpleADODataset(this)) {
  FQuery->setObjectName(QStringLiteral("Query_Debug"));
  // The fields must exist before CreateDataSet builds the table, and before BuildGrid, whose model
  // takes its columns from them.
  BuildTable();
  FQuery->CreateDataSet();
  // The page's layout is made first because BuildPanel and BuildGrid each append to
  // page->layout(); their order puts the panel above the grid.
  auto* layout = new QVBoxLayout(page);
  layout->setContentsMargins(16, 16, 16, 16);
  layout->setSpacing(12);
  BuildPanel(page);
  BuildGrid(page);
}

TDebugPage::~TDebugPage() = default;

void TDebugPage::BuildTable() {
  // Fields are added in index order: Address 0, RoomNo 1, Name 2, FDDip 3, WorkVoltage 4,
  // StandbyVoltage 5, Online 6; ShowVoltageColumns and BuildGrid depend on this order.
  FAddress = FQuery->AddField<TWideStringField>(QStringLiteral("Address"), 2);
  FAddress->SetAlignment(Qt::AlignCenter);
  FRoomNo = FQuery->AddField<TWideStringField>(QStringLiteral("RoomNo"), 10);
  FRoomNo->SetAlignment(Qt::AlignCenter);
  FName = FQuery->AddField<TWideStringField>(QStringLiteral("Name"), 20);
  FName->SetAlignment(Qt::AlignCenter);
  FFDDip = FQuery->AddField<TWideStringField>(QStringLiteral("FDDip"), 10);
  FFDDip->SetAlignment(Qt::AlignCenter);
  FFDDip->SetVisible(false);  // no check reads it, and the grid has no column for it
  FWorkVoltage = FQuery->AddField<TField>(QStringLiteral("WorkVoltage"), TFieldType::ftFloat);
  FWorkVoltage->SetAlignment(Qt::AlignCenter);
  FStandbyVoltage = FQuery->AddField<TField>(QStringLiteral("StandbyVoltage"), TFieldType::ftFloat);
  FStandbyVoltage->SetAlignment(Qt::AlignCenter);
  // Online holds the raw state number; the grid delegate, the report and the export each turn it
  // into something shown.
  FOnline = FQuery->AddField<TIntegerField>(QStringLiteral("Online"));
}

void TDebugPage::BuildPanel(QWidget* page) {
  auto* panel = new QWidget(page);
  panel->setObjectName(QStringLiteral("AdvPanel4"));
  auto* row = new QHBoxLayout(panel);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(8);
  row->addWidget(NamedLabel("Label_PDebugUserCode", panel));
  FStartAddr = NamedSpin("Edit_StartAddr", kFirstUserCode, kLastUserCode, panel);
  FStartAddr->setValue(kFirstUserCode);
  row->addWidget(FStartAddr);
  QLabel* dash = NamedLabel("Label3", panel);
  dash->setText(QStringLiteral("-"));
  row->addWidget(dash);
  FEndAddr = NamedSpin("Edit_EndAddr", kFirstUserCode, kLastUserCode, panel);
  FEndAddr->setValue(kDefaultEndAddr);
  row->addWidget(FEndAddr);
  row->addSpacing(16);
  AddButtonRow(row, panel, this,
               {
                   {"Btn_OnlineCheck", &TDebugPage::Btn_OnlineCheckClick},
                   {"Btn_Diagnose", &TDebugPage::Btn_DiagnoseClick},
                   {"Btn_PrintDebug", &TDebugPage::Btn_PrintDebugClick},
                   {"Btn_ExportDebug", &TDebugPage::Btn_ExportDebugClick},
               });
  row->addStretch();
  // Looked up by name after AddButtonRow created them, so the frame can enable them with the link.
  FBtn_OnlineCheck = panel->findChild<QPushButton*>(QStringLiteral("Btn_OnlineCheck"));
  FBtn_Diagnose = panel->findChild<QPushButton*>(QStringLiteral("Btn_Diagnose"));
  page->layout()->addWidget(panel);
}

void TDebugPage::BuildGrid(QWidget* page) {
  FModel = new TDatasetTableModel(FQuery, this);
  FModel->SetReadOnly(true);
  FGrid = ReadOnlyGrid("Grid_Debug", FModel, page);
  FGrid->verticalHeader()->setVisible(false);
  FGrid->verticalHeader()->setDefaultSectionSize(28);
  FGrid->setIconSize(QSize(20, 20));
  // With FDDip hidden the model has six columns, so the state is column 5.
  const int online = FModel->columnCount() - 1;
  FGrid->setItemDelegateForColumn(online, new TOnlineStateDelegate(FGrid));
  QHeaderView* header = FGrid->horizontalHeader();
  header->setHighlightSections(false);
  header->moveSection(online, 3);  // the state follows the name
  // One width per model column in model order (address, room, name, work, standby, state); a new
  // visible field needs an entry here.
  const int widths[] = {110, 110, 200, 150, 150, 150};
  for (int column = 0; column < FModel->columnCount(); ++column) {
    FGrid->setColumnWidth(column, widths[column]);
  }
  header->setStretchLastSection(false);
  // The grid starts as an online check list: voltage columns hidden, so ShowsDiagnose is false
  // until a diagnose runs.
  ShowVoltageColumns(false);
  page->layout()->addWidget(FGrid);
}

void TDebugPage::ApplyLanguage() {
  ApplyOwnCaptions(FPage, {"Label_PDebugUserCode", "Btn_OnlineCheck", "Btn_Diagnose",
                           "Btn_PrintDebug", "Btn_ExportDebug"});
  const std::pair<TField*, const char*> labels[] = {
      {FAddress, "Field_Query_DebugAddress"},
      {FRoomNo, "Field_Query_DebugRoomNo"},
      {FName, "Field_Query_DebugName"},
      {FFDDip, "Field_Query_DebugFDDip"},
      {FWorkVoltage, "Field_Query_DebugWorkVoltage"},
      {FStandbyVoltage, "Field_Query_DebugStandbyVoltage"},
      {FOnline, "Field_Query_DebugOnline"},
  };
  for (const auto& [field, key] : labels) {
    // FDDip gets its label too, although no column shows it.
    field->SetDisplayLabel(LangText(key));
  }
  // The labels were changed on the fields, not through the model, so the view is told to fetch
  // every caption again.
  emit FModel->headerDataChanged(Qt::Horizontal, 0, FModel->columnCount() - 1);
  FitButtons(FPage);
  FitColumnsToTexts(FGrid);
  FGrid->viewport()->update();
}

void TDebugPage::ClearDebugList() {
  // Only an open dataset is closed; CreateDataSet then makes a fresh, empty table with the same
  // fields.
  if (FQuery->Active()) {
    FQuery->Close();
  }
  FQuery->CreateDataSet();
}

bool TDebugPage::ShowsDiagnose() const {
  // The hidden state of the work voltage column, set by the last RunCheck, is the only record of
  // which check ran.
  return !FGrid->isColumnHidden(FWorkVoltage->Index() - 1);
}

void TDebugPage::ShowVoltageColumns(bool show) {
  // Model columns are the visible fields; FDDip before the voltages is not one of them.
  FGrid->setColumnHidden(FWorkVoltage->Index() - 1, !show);
  FGrid->setColumnHidden(FStandbyVoltage->Index() - 1, !show);
  FitColumnsToTexts(FGrid);
}

void TDebugPage::Btn_OnlineCheckClick() {
  RunCheck(TIndoorCheckKind::Online);
}

void TDebugPage::Btn_DiagnoseClick() {
  RunCheck(TIndoorCheckKind::Diagnose);
}

void TDebugPage::RunCheck(TIndoorCheckKind kind) {
  // Without a linked station the click does nothing and shows no message.
  if (!FLink.Linked()) {
    return;
  }
  FHooks.RunOperation([this, kind] {
    // Clearing and switching the columns happen inside the operation, so rows appended before a
    // failure stay under the new column set.
    ClearDebugList();
    ShowVoltageColumns(kind == TIndoorCheckKind::Diagnose);
    TOpProgress progress(FHooks.ShowProgress);
    // The range is read from the spin boxes when the operation runs, and each result is appended
    // as it arrives.
    RunIndoorChecks(
        FLink, kind, FStartAddr->value(), FEndAddr->value(),
        [this](const TIndoorResult& result) { AppendResult(result); }, progress);
  });
}

void TDebugPage::AppendResult(const TIndoorResult& result) {
  // Only address, state and voltages are set; RoomNo and Name stay empty in every row.
  FQuery->Append();
  FAddress->SetAsString(UserCodeText(result.UserCode));
  FOnline->SetAsInteger(result.State);
  // Voltages are written only when both arrived, so a row never has one without the other.
  if (result.WorkVoltage && result.StandbyVoltage) {
    FWorkVoltage->SetAsFloat(*result.WorkVoltage);
    FStandbyVoltage->SetAsFloat(*result.StandbyVoltage);
  }
  FQuery->Post();
  FGrid->scrollToBottom();
  // repaint paints at once instead of at the next event loop pass, so each row shows while the
  // check is still running.
  FGrid->viewport()->repaint();
}

std::vector<TReportCell> TDebugPage::ReportRow(int row, bool diagnose) const {
  const auto text = [this, row](const TField* field) {
    return field->DisplayTextOf(FQuery->RowValue(row, field->Index()));
  };
  const int state = FQuery->RowValue(row, FOnline->Index()).toInt();
  // The cell count matches the heads: four cells plus the empty dip cell make 5 for online, and
  // the two voltages make 7 for diagnose.
  std::vector<TReportCell> cells{{text(FAddress), {}},
                                 {text(FRoomNo), {}},
                                 {text(FName), {}},
                                 {OnlineStateText(state), OnlineStatePicture(state)}};
  if (diagnose) {
    cells.push_back({text(FWorkVoltage), {}});
    cells.push_back({text(FStandbyVoltage), {}});
  }
  cells.push_back({});  // the dip switches are never read
  return cells;
}

TReport TDebugPage::OnlineReport() const {
  TReport report;
  report.Title = LangText("Label_OnlineReport_Title");
  report.Heads = {LangText("Label_OnlineReport_UserCode"), LangText("Label_OnlineReport_RoomNo"),
                  LangText("Label_OnlineReport_Name"), LangText("Field_Query_DebugOnline"),
                  LangText("Label_OnlineReport_MonitorDip")};
  // Five widths for five heads; DiagnoseReport has seven of each.
  report.Widths = {14, 16, 30, 20, 20};
  report.RowCount = FQuery->RecordCount();
  report.Row = [this](int row) { return ReportRow(row, false); };
  return report;
}

TReport TDebugPage::DiagnoseReport() const {
  TReport report;
  report.Title = LangText("Label_DiagnoseReport_Title");
  report.Heads = {
      LangText("Label_DiagnoseReport_UserCode"), LangText("Label_DiagnoseReport_RoomNo"),
      LangText("Label_DiagnoseReport_Name"),     LangText("Label_DiagnoseReport_Online"),
      LangText("Field_Query_DebugWorkVoltage"),  LangText("Field_Query_DebugStandbyVoltage"),
      LangText("Label_DiagnoseReport_Dip")};
  report.Widths = {15, 10, 13, 13, 19, 19, 8};
  report.RowCount = FQuery->RecordCount();
  report.Row = [this](int row) { return ReportRow(row, true); };
  return report;
}

void TDebugPage::Btn_PrintDebugClick() {
  // Nothing to print without an open, non-empty table.
  if (!FQuery->Active() || FQuery->IsEmpty()) {
    return;
  }
  // The layout follows the visible columns: a diagnose report when the voltage columns show.
  PreviewReport(ShowsDiagnose() ? DiagnoseReport() : OnlineReport());
  FQuery->First();
}

QByteArray TDebugPage::OnlineCheckExport() const {
  const auto state = [](const QVariant& value) { return OnlineStateText(value.toInt()); };
  // The state goes through OnlineStateText, so the file carries its text, not the number; the
  // other columns take no converter.
  return ExportTableText(*FQuery, {{FAddress}, {FRoomNo}, {FName}, {FOnline, state}});
}

QByteArray TDebugPage::DiagnoseExport() const {
  const auto state = [](const QVariant& value) { return OnlineStateText(value.toInt()); };
  // The diagnose export puts the state last, after the voltages, unlike the grid and the report.
  return ExportTableText(
      *FQuery,
      {{FAddress}, {FRoomNo}, {FName}, {FWorkVoltage}, {FStandbyVoltage}, {FOnline, state}});
}

void TDebugPage::Btn_ExportDebugClick() {
  if (!FQuery->Active() || FQuery->IsEmpty()) {
    return;
  }
  // The title and content follow the same visible-column test as printing.
  if (ShowsDiagnose()) {
    AskAndExport("APP_ExportDiagnoseTitle", [this] { return DiagnoseExport(); });
  } else {
    AskAndExport("APP_ExportOnlineCheckTitle", [this] { return OnlineCheckExport(); });
  }
  FQuery->First();
}
