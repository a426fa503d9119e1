/*
 * Records bus trace items into an in-memory dataset shown in a read-only grid. Start begins
 * tracing on the link and starts a 100 ms timer; each tick takes the items the link has gathered
 * and appends them as rows. Stop asks the link to stop and appends what is left, and a lost link
 * ends the trace by itself. The status column holds the language's success or test text, rewritten
 * when the language changes, and repeated address, code and data texts are shared through a pool.
 * Print and export build their output from the dataset rows.
 */
#include "ui/TracePage.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include "data/DatasetTableModel.h"
#include "data/MySimpleADODataset.h"
#include "gui/MessageBoxes.h"
#include "gui/SafeConnect.h"
#include "lang/LanguageStr.h"
#include "ops/BusTrace.h"
#include "ops/TableExport.h"
#include "ui/ExportDialog.h"
#include "ui/PageWidgets.h"
#include "ui/ReportPreview.h"
#include "ui/TraceTimeField.h"

namespace {

constexpr int kTraceIntervalMs = 100;
constexpr int kRowHeight = 24;
// Distinct texts kept for sharing; beyond this a row keeps its own copy.
constexpr qsizetype kTextPoolSize = 1 << 16;

}  // namespace

// The dataset is built and created before the grid, whose model wraps FQuery. The page's layout is
// set up before BuildPanel and BuildGrid, which add to page->layout(). TranslateStatusTexts runs
// last so that the status texts are set before any row arrives.
TTracePage::TTracePage(QWidget* page, IBusLink& link)
    : QObject(page), FPage(page), FLink(link), FQuery(new TMySimpleADODataset(this)) {
  FQuery->setObjectName(QStringLiteral("Query_Trace"));
  BuildTable();
  FQuery->CreateDataSet();
  FTimer = new QTimer(this);
  FTimer->setObjectName(QStringLiteral("TraceTimer"));
  FTimer->setInterval(kTraceIntervalMs);
  SafeConnect(FTimer, &QTimer::timeout, this, &TTracePage::TraceTimerTimer);
  auto* layout = new QVBoxLayout(page);
  layout->setContentsMargins(16, 16, 16, 16);
  layout->setSpacing(12);
  BuildPanel(page);
  BuildGrid(page);
  TranslateStatusTexts();
}

TTracePage::~TTracePage() = default;

// The order of the fields is the order of the grid columns; the numbers given are the fields'
// sizes.
void TTracePage::BuildTable() {
  FNo = FQuery->AddField<TIntegerField>(QStringLiteral("No"));
  FTraceTime = FQuery->AddField<TTraceTimeField>(QStringLiteral("TraceTime"));
  FTransSucc = FQuery->AddField<TWideStringField>(QStringLiteral("TransSucc"), 20);
  FSrcAddr = FQuery->AddField<TWideStringField>(QStringLiteral("SrcAddr"), 4);
  FDestAddr = FQuery->AddField<TWideStringField>(QStringLiteral("DestAddr"), 4);
  FTransCode = FQuery->AddField<TWideStringField>(QStringLiteral("TransCode"), 4);
  FTransData = FQuery->AddField<TWideStringField>(QStringLiteral("TransData"), 400);
}

void TTracePage::BuildPanel(QWidget* page) {
  auto* panel = new QWidget(page);
  panel->setObjectName(QStringLiteral("AdvPanel6"));
  auto* row = new QHBoxLayout(panel);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(8);
  AddButtonRow(row, panel, this,
               {
                   {"Btn_StartTrace", &TTracePage::Btn_StartTraceClick},
                   {"Btn_StopTrace", &TTracePage::Btn_StopTraceClick},
                   {"Btn_ClearTrace", &TTracePage::Btn_ClearTraceClick},
                   {"Btn_PrintTrace", &TTracePage::Btn_PrintTraceClick},
                   {"Btn_ExportTrace", &TTracePage::Btn_ExportTraceClick},
               });
  row->addStretch();
  FBtn_StartTrace = panel->findChild<QPushButton*>(QStringLiteral("Btn_StartTrace"));
  FBtn_StopTrace = panel->findChild<QPushButton*>(QStringLiteral("Btn_StopTrace"));
  // With no trace running, only Start is enabled.
  SetTracingButtons(false);
  page->layout()->addWidget(panel);
}

void TTracePage::BuildGrid(QWidget* page) {
  FModel = new TDatasetTableModel(FQuery, this);
  FModel->SetReadOnly(true);
  FGrid = ReadOnlyGrid("Grid_Trace", FModel, page);
  FGrid->setWordWrap(false);
  // A long trace holds a million rows: every size is fixed, nothing is measured per row.
  QHeaderView* rows = FGrid->verticalHeader();
  rows->setVisible(false);
  rows->setSectionResizeMode(QHeaderView::Fixed);
  rows->setDefaultSectionSize(kRowHeight);
  QHeaderView* header = FGrid->horizontalHeader();
  header->setSectionResizeMode(QHeaderView::Interactive);
  header->setHighlightSections(false);
  header->setStretchLastSection(true);
  // Widths for the first six columns only; the seventh, the transfer data, takes the remaining
  // space through setStretchLastSection.
  const int widths[] = {70, 100, 120, 120, 140, 120};
  for (int column = 0; column < 6; ++column) {
    FGrid->setColumnWidth(column, widths[column]);
  }
  page->layout()->addWidget(FGrid);
}

void TTracePage::ApplyLanguage() {
  ApplyOwnCaptions(FPage, {"Btn_StartTrace", "Btn_StopTrace", "Btn_ClearTrace", "Btn_PrintTrace",
                           "Btn_ExportTrace"});
  const std::pair<TField*, const char*> labels[] = {
      {FNo, "Field_Query_TraceNo"},
      {FTraceTime, "Field_Query_TraceTraceTime"},
      {FTransSucc, "Field_Query_TraceTransSucc"},
      {FSrcAddr, "Field_Query_TraceSrcAddr"},
      {FDestAddr, "Field_Query_TraceDestAddr"},
      {FTransCode, "Field_Query_TraceTransCode"},
      {FTransData, "Field_Query_TraceTransData"},
  };
  for (const auto& [field, key] : labels) {
    field->SetDisplayLabel(LangText(key));
  }
  // The field labels changed above, so the header is told to re-read the captions of all columns.
  emit FModel->headerDataChanged(Qt::Horizontal, 0, FModel->columnCount() - 1);
  FitButtons(FPage);
  TranslateStatusTexts();
  FitColumnsToTexts(FGrid);
}

// On a language change, rewrites every row's status: a row equal to the old success text gets the
// new success text, and any other row gets the new test text. Nothing is rewritten when the
// dataset is empty or the texts are unchanged, but the new texts are always stored for later rows.
void TTracePage::TranslateStatusTexts() {
  const QString success = LangText("APP_Succ");
  const QString test = LangText("APP_Test");
  if (FQuery->Active() && !FQuery->IsEmpty() && (success != FSuccessText || test != FTestText)) {
    {
      // One announcement for the column below, not one per row of a long trace.
      const QSignalBlocker quiet(FQuery);
      const int column = FTransSucc->Index();
      for (int row = 0; row < FQuery->RecordCount(); ++row) {
        FQuery->GotoRecord(row);
        FQuery->Edit();
        FTransSucc->SetAsString(FQuery->RowValue(row, column).toString() == FSuccessText ? success
                                                                                         : test);
        FQuery->Post();
      }
      // The loop leaves the cursor on the row it last visited; Last puts it explicitly on the
      // final row.
      FQuery->Last();
    }
    // With the dataset's signals blocked, one change covering the whole model replaces the per-row
    // announcements.
    emit FModel->dataChanged(FModel->index(0, 0),
                             FModel->index(FModel->rowCount() - 1, FModel->columnCount() - 1));
  }
  FSuccessText = success;
  FTestText = test;
}

void TTracePage::SetTracingButtons(bool tracing) {
  FBtn_StartTrace->setEnabled(!tracing);
  FBtn_StopTrace->setEnabled(tracing);
}

// An enabled Stop button is the page's record that a trace is running.
bool TTracePage::StopPending() const {
  return FBtn_StopTrace->isEnabled();
}

void TTracePage::Btn_StartTraceClick() {
  if (!FLink.Linked()) {
    return;
  }
  StartTrace(FLink);
  FTimer->start();
  SetTracingButtons(true);
}

// Stops a running trace without appending the items still waiting, unlike the Stop button.
void TTracePage::EndBeforeClose() {
  if (!StopPending()) {
    return;
  }
  FTimer->stop();
  StopTrace(FLink);
  SetTracingButtons(false);
}

void TTracePage::Btn_StopTraceClick() {
  FTimer->stop();
  const TTraceStop stop = StopTrace(FLink);
  AppendRecords(stop.Rest);
  // Without the station's acknowledgement, the buttons stay in the tracing state so the user can
  // press Stop again; the timer stays stopped.
  if (stop.Acknowledged) {
    SetTracingButtons(false);
  } else {
    ShowInfo(LangText("APP_StopTraceAgain"));
  }
}

// Recreating the dataset empties the trace. The pool and the time field's reference are reset
// along with it.
void TTracePage::Btn_ClearTraceClick() {
  if (FQuery->Active()) {
    FQuery->Close();
  }
  FQuery->CreateDataSet();
  FTextPool.clear();
  FTraceTime->Restart();
}

// Returns the pooled copy when an equal text was seen before, so the rows share one string. Once
// the pool holds 65,536 distinct texts, new texts are no longer added, and each new text then
// stays with its own row.
QString TTracePage::Pooled(const QString& text) {
  const auto found = FTextPool.constFind(text);
  if (found != FTextPool.constEnd()) {
    return *found;
  }
  if (FTextPool.size() < kTextPoolSize) {
    FTextPool.insert(text);
  }
  return text;
}

// Runs every 100 ms while tracing. A lost link ends the trace instead of reading from it.
void TTracePage::TraceTimerTimer() {
  if (!FLink.Linked()) {
    EndLostTrace();
    return;
  }
  AppendRecords(FLink.TakeTraceItems());
}

void TTracePage::EndLostTrace() {
  // Nobody is left to ask to stop: keep what arrived, say so once, and let the user start
  // again when the station is back.
  FTimer->stop();
  // With no station to ask, the link's own tracing flag is cleared instead of calling StopTrace.
  FLink.SetTracing(false);
  AppendRecords(FLink.TakeTraceItems());
  SetTracingButtons(false);
  ShowError(LangText("APP_TraceStationLost"));
}

void TTracePage::AppendRecords(const TTraceItems& records) {
  if (records.empty()) {
    return;
  }
  QScrollBar* scroll = FGrid->verticalScrollBar();
  // Auto-scrolling happens only if the view was already at the bottom; a user who scrolled up
  // keeps their place.
  const bool following = scroll->value() == scroll->maximum();
  for (const auto& record : records) {
    FQuery->Append();
    {
      // The view meets the new row when it next paints; announcing each value would only
      // cost time on a busy bus.
      const QSignalBlocker quiet(FQuery);
      // Numbers rows from 1: with 10 rows posted, the new row gets 11.
      FNo->SetAsInteger(FQuery->RecordCount() + 1);
      FTraceTime->SetTime(record->CmdTime());
      FTransSucc->SetAsString(TraceTransferSucceeded(*record) ? FSuccessText : FTestText);
      FSrcAddr->SetAsString(Pooled(record->SrcAddr()));
      FDestAddr->SetAsString(Pooled(record->DestAddr()));
      FTransCode->SetAsString(Pooled(record->TransCode()));
      FTransData->SetAsString(Pooled(record->TransData()));
    }
    FQuery->Post();
  }
  if (following) {
    FGrid->scrollToBottom();
  }
}

TReport TTracePage::TraceReport() const {
  TReport report;
  report.Title = LangText("Label_TraceReport_Title");
  report.Heads = {LangText("Label_TraceReport_Number"),   LangText("Label_TraceReport_Time"),
                  LangText("Label_TraceReport_Statu"),    LangText("Label_TraceReport_SourceAddr"),
                  LangText("Label_TraceReport_DestAddr"), LangText("Label_TraceReport_Code"),
                  LangText("Label_TraceReport_CmdData")};
  // One width per head, seven in all, in column order.
  report.Widths = {9, 13, 12, 11, 13, 9, 33};
  report.RowCount = FQuery->RecordCount();
  // Reads each row by index and formats every value through its field's DisplayTextOf, so the
  // report shows what the grid shows.
  report.Row = [this](int row) {
    std::vector<TReportCell> cells;
    for (const TField* field : std::initializer_list<const TField*>{
             FNo, FTraceTime, FTransSucc, FSrcAddr, FDestAddr, FTransCode, FTransData}) {
      cells.push_back({field->DisplayTextOf(FQuery->RowValue(row, field->Index())), {}});
    }
    return cells;
  };
  return report;
}

QByteArray TTracePage::TraceExport() const {
  // A trace has many rows in each second (or millisecond): the text of one is made once.
  auto timeText = [field = FTraceTime, unit = FTraceTime->Millis() ? 1 : 1000, second = -2,
                   text = QString()](const QVariant& value) mutable {
    const int at = value.isNull() ? -1 : value.toTime().msecsSinceStartOfDay() / unit;
    if (at != second) {
      second = at;
      text = field->DisplayTextOf(value);
    }
    return text;
  };
  return ExportTableText(*FQuery, {{FNo},
                                   {FTraceTime, timeText},
                                   {FTransSucc},
                                   {FSrcAddr},
                                   {FDestAddr},
                                   {FTransCode},
                                   {FTransData}});
}

void TTracePage::Btn_PrintTraceClick() {
  // An empty or closed trace has nothing to print.
  if (!FQuery->Active() || FQuery->IsEmpty()) {
    return;
  }
  PreviewReport(TraceReport());
}

void TTracePage::Btn_ExportTraceClick() {
  if (!FQuery->Active() || FQuery->IsEmpty()) {
    return;
  }
  AskAndExport("APP_ExportTraceTitle", [this] { return TraceExport(); });
  // After the export, the cursor is put on the first row.
  FQuery->First();
}
