#pragma once

#include <QObject>
#include <QSet>
#include <QString>

#include "link/TraceQueue.h"
#include "ui/Report.h"

class QPushButton;
class QTableView;
class QTimer;
class QWidget;
class IBusLink;
class TDatasetTableModel;
class TField;
class TTraceTimeField;
class TMySimpleADODataset;

// The Trace page: the bus traffic the door station reports while a trace runs, one row per
// transfer; the rows can be cleared, printed and exported.
class TTracePage : public QObject {
  Q_OBJECT

 public:
  TTracePage(QWidget* page, IBusLink& link);
  ~TTracePage() override;

  void ApplyLanguage();

  void Btn_StartTraceClick();
  void Btn_StopTraceClick();
  void Btn_ClearTraceClick();
  void TraceTimerTimer();
  void Btn_PrintTraceClick();
  void Btn_ExportTraceClick();

  // A trace runs, or its stop failed: Stop Trace is what the user can do next.
  bool StopPending() const;
  // The program is closing: asks the station once to end a trace still pending, so it does
  // not go on reporting to nobody. No box: the program goes away whatever the answer.
  void EndBeforeClose();
  // Appends one row per record, in order, numbered on from the rows already there.
  void AppendRecords(const TTraceItems& records);
  TReport TraceReport() const;
  QByteArray TraceExport() const;

  TMySimpleADODataset* Query_Trace() const { return FQuery; }
  QTableView* Grid_Trace() const { return FGrid; }
  QTimer* TraceTimer() const { return FTimer; }

 private:
  void BuildTable();
  void BuildPanel(QWidget* page);
  void BuildGrid(QWidget* page);
  void SetTracingButtons(bool tracing);
  // The station went away while tracing.
  void EndLostTrace();
  // Rows already shown follow a language switch.
  void TranslateStatusTexts();
  // The same text once for every row that holds it.
  QString Pooled(const QString& text);

  QWidget* FPage;
  IBusLink& FLink;
  TMySimpleADODataset* FQuery;
  TField* FNo = nullptr;
  TTraceTimeField* FTraceTime = nullptr;
  TField* FTransSucc = nullptr;
  TField* FSrcAddr = nullptr;
  TField* FDestAddr = nullptr;
  TField* FTransCode = nullptr;
  TField* FTransData = nullptr;
  TDatasetTableModel* FModel = nullptr;
  QTableView* FGrid = nullptr;
  QPushButton* FBtn_StartTrace = nullptr;
  QPushButton* FBtn_StopTrace = nullptr;
  QTimer* FTimer = nullptr;
  // Bus traffic repeats itself: a long trace holds few distinct addresses, codes and data.
  QSet<QString> FTextPool;
  // The status texts of the language the rows were written in.
  QString FSuccessText;
  QString FTestText;
};
