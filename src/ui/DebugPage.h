#pragma once

#include <QObject>
#include <functional>

#include "ops/IndoorCheck.h"
#include "ui/Report.h"

class QPushButton;
class QSpinBox;
class QTableView;
class QWidget;
class IBusLink;
class TDatasetTableModel;
class TField;
class TMySimpleADODataset;
struct TProgressState;

// The Debug page: which indoor stations answer on the bus, and their supply voltages, for a
// range of user codes; the result can be printed and exported.
class TDebugPage : public QObject {
  Q_OBJECT

 public:
  // What the page borrows from its frame: a way to run an exchange with the hourglass and the
  // frame's error handling, and the frame's progress bar.
  struct THooks {
    std::function<void(const std::function<void()>&)> RunOperation;
    std::function<void(const TProgressState&)> ShowProgress;
  };

  TDebugPage(QWidget* page, IBusLink& link, THooks hooks);
  ~TDebugPage() override;

  void ApplyLanguage();

  void Btn_OnlineCheckClick();
  void Btn_DiagnoseClick();
  void Btn_PrintDebugClick();
  void Btn_ExportDebugClick();

  // Closes and recreates the result table empty.
  void ClearDebugList();
  // The last check was a Diagnose: its voltage columns are showing.
  bool ShowsDiagnose() const;
  TReport OnlineReport() const;
  TReport DiagnoseReport() const;
  // The export file's bytes for the last check.
  QByteArray OnlineCheckExport() const;
  QByteArray DiagnoseExport() const;

  TMySimpleADODataset* Query_Debug() const { return FQuery; }
  QTableView* Grid_Debug() const { return FGrid; }
  QSpinBox* Edit_StartAddr() const { return FStartAddr; }
  QSpinBox* Edit_EndAddr() const { return FEndAddr; }
  // The buttons that talk to the door station.
  QPushButton* Btn_OnlineCheck() const { return FBtn_OnlineCheck; }
  QPushButton* Btn_Diagnose() const { return FBtn_Diagnose; }

 private:
  void BuildTable();
  void BuildPanel(QWidget* page);
  void BuildGrid(QWidget* page);
  void RunCheck(TIndoorCheckKind kind);
  void AppendResult(const TIndoorResult& result);
  void ShowVoltageColumns(bool show);
  std::vector<TReportCell> ReportRow(int row, bool diagnose) const;

  QWidget* FPage;
  IBusLink& FLink;
  THooks FHooks;
  TMySimpleADODataset* FQuery;
  TField* FAddress = nullptr;
  TField* FRoomNo = nullptr;
  TField* FName = nullptr;
  TField* FFDDip = nullptr;
  TField* FWorkVoltage = nullptr;
  TField* FStandbyVoltage = nullptr;
  TField* FOnline = nullptr;
  TDatasetTableModel* FModel = nullptr;
  QTableView* FGrid = nullptr;
  QSpinBox* FStartAddr = nullptr;
  QSpinBox* FEndAddr = nullptr;
  QPushButton* FBtn_OnlineCheck = nullptr;
  QPushButton* FBtn_Diagnose = nullptr;
};
