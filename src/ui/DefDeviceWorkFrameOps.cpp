// The work frame's exchanges with the door station: the Upload, the downloads of the
// parameter, information and room table pages, and the reaction to a new station.

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QMenuBar>
#include <QProgressBar>
#include <QScopeGuard>
#include <QScopedValueRollback>
#include <QTabWidget>
#include <QTimer>

#include "common/Errors.h"
#include "device/Device_VKD27S.h"
#include "gui/Abort.h"
#include "gui/MessageBoxes.h"
#include "gui/SafeConnect.h"
#include "lang/LanguageStr.h"
#include "ops/AccessOps.h"
#include "ops/AdvParams.h"
#include "ops/Downloads.h"
#include "ops/LostCharacters.h"
#include "ops/ReadBack.h"
#include "ops/RoomTableOps.h"
#include "ops/SameStation.h"
#include "ops/Upload.h"
#include "ui/BusyState.h"
#include "ui/DefDeviceWorkFrame.h"
#include "ui/ErrorText.h"
#include "ui/FrameLink.h"
#include "ui/LostCharactersText.h"
#include "ui/NotKeptText.h"
#include "ui/PageWidgets.h"
#include "ui/RoomTablePage.h"

namespace {

// The room table download's bar: full after 30 rows.
constexpr int kRoomTableProgressMax = 33;
// A new station announced during an exchange is looked at once the exchange has ended.
constexpr int kNewDeviceRetryMs = 200;

}  // namespace

std::optional<QString> TDefDeviceWorkFrame::RunExchange(const std::function<void()>& operation) {
  std::optional<QString> failure;
  {
    const TBusyScope busy;
    // What cannot be used meanwhile looks so: the pages, the menus and the station's buttons.
    const QScopedValueRollback exchange(FExchangeDepth, FExchangeDepth + 1);
    ShowLinkButtons();
    auto* window = qobject_cast<QMainWindow*>(this->window());
    const TBusyWidgets disabled{FWorkPage, window != nullptr ? window->menuBar() : nullptr};
    const auto cleanUp = qScopeGuard([this] {
      FProgressBar->setVisible(false);
      FLabel_UploadTip->clear();
    });
    try {
      operation();
    } catch (const EVkdError& error) {
      failure = ErrorText(error);
    }
  }
  ShowLinkButtons();
  ReportRoomTableNotice();
  return failure;
}

void TDefDeviceWorkFrame::RunDeviceOperation(const std::function<void()>& operation) {
  if (const std::optional<QString> failure = RunExchange(operation)) {
    ShowErrorAndAbort(*failure);
  }
}

void TDefDeviceWorkFrame::CheckDownloadWritten(const TCompareScope& scope) {
  std::vector<TDifference> notKept;
  const std::optional<QString> failure = RunExchange([&] {
    TOpProgress progress;
    notKept = VerifyWritten(*FLink, *FDevice, scope, false, progress);
  });
  if (failure) {
    ShowError(LangText("APP_DownloadNotChecked"));
  } else if (notKept.empty()) {
    ShowInfo(LangText("APP_DownloadSucc"));
  } else {
    ShowError(NotKeptText(notKept));
  }
}

void TDefDeviceWorkFrame::Btn_UploadClick() {
  if (!FLink->Linked()) {
    return;
  }
  RunDeviceOperation([this] {
    FFileModel.reset();
    TStationLists lists;
    TOpProgress progress([this](const TProgressState& state) { ShowProgress(state); });
    TSameStationLink station(*FLink);
    UploadAll(station, *FDevice, lists, progress, [&](TUploadStep step) {
      switch (step) {
        case TUploadStep::DevProperty:
          ShowDevInfo();
          ShowParams();
          break;
        case TUploadStep::RingToneList:
          ReplaceItems(FAdvance.CB_ToneSelect, lists.ToneNames);
          break;
        case TUploadStep::LanguageList:
          ReplaceItems(FAdvance.CB_Language, lists.LanguageNames);
          break;
        case TUploadStep::AdvParams:
          ShowAdvParams();
          break;
        case TUploadStep::AccessInfo:
          ShowAccessInfo();
          break;
        case TUploadStep::ProjectName:
          FInfo.Edit_ProjectName->setText(FDevice->ProjectName());
          break;
        case TUploadStep::DeviceName:
          FInfo.Edit_DeviceName->setText(FDevice->DeviceName());
          break;
        case TUploadStep::NameList:
          ShowRoomTable();
          break;
      }
    });
  });
  ShowInfo(LangText("APP_UploadSucc"));
}

void TDefDeviceWorkFrame::Btn_ParameterDownloadClick() {
  StopAtEntry(FParam.Check());
  CollectParams();
  if (!FLink->Linked()) {
    return;
  }
  RunDeviceOperation([this] { DownloadParams(*FLink, *FDevice); });
  CheckDownloadWritten({.Params = true, .Advanced = false, .Tags = false, .RoomTable = false});
}

void TDefDeviceWorkFrame::Btn_AdvParameterDownloadClick() {
  StopAtEntry(FAdvance.Check());
  CollectAdvParams();
  if (!FLink->Linked()) {
    return;
  }
  RunDeviceOperation([this] { DownloadAdvParams(*FLink, AdvParamsOf(*FDevice)); });
  CheckDownloadWritten(
      {.Params = false, .Advanced = true, .AdvancedAll = true, .Tags = false, .RoomTable = false});
}

void TDefDeviceWorkFrame::Btn_DownloadTagsClick() {
  if (!FLink->Linked()) {
    return;
  }
  FDevice->SetProjectName(FInfo.Edit_ProjectName->text());
  FDevice->SetDeviceName(FInfo.Edit_DeviceName->text());
  if (!ConfirmLostCharacters(LostTagCharacters(*FDevice))) {
    return;
  }
  RunDeviceOperation([this] {
    DownloadTags(*FLink, *FDevice);
    FInfo.Edit_DeviceName->setText(FDevice->DeviceName());
  });
  CheckDownloadWritten({.Params = false, .Advanced = false, .Tags = true, .RoomTable = false});
}

void TDefDeviceWorkFrame::Btn_ClearTagsClick() {
  FInfo.Edit_ProjectName->clear();
  FInfo.Edit_DeviceName->clear();
  FDevice->SetProjectName(QString());
  FDevice->SetDeviceName(QString());
}

void TDefDeviceWorkFrame::Btn_ResetParamsClick() {
  FParam.RestoreDefaults();
}

void TDefDeviceWorkFrame::Btn_ResetAdvParamsClick() {
  FAdvance.RestoreDefaults();
}

void TDefDeviceWorkFrame::Btn_DownloadRoomTableClick() {
  // No link test: without a station the first command fails and says so.
  // Only the rows of the grid are sent; the ones it could not show follow them in the table.
  // Every entry is built before anything is sent: a row the station cannot take stops here.
  const quint8 paramVer = FLink->ParamVer();
  TNameRows rows;
  std::vector<QByteArray> entries;
  try {
    const int shown = CollectRoomTable();  // replaces the device's table: take the rows after
    rows = TNameRows(FDevice->NameList()).first(shown);
    entries = BuildNameListEntries(rows, paramVer, FRoomTable->RightAlignCode());
  } catch (const EVkdError& error) {
    ShowErrorAndAbort(ErrorText(error));
  }
  if (!ConfirmLostCharacters(LostRoomTableCharacters(rows, paramVer))) {
    return;
  }
  const bool leftOut = FRoomTable->HasRefusedRows();
  RunDeviceOperation([&] {
    FProgressBar->setMaximum(kRoomTableProgressMax);
    StepProgress(1);
    TOpProgress progress([this](const TProgressState&) { StepProgress(-1); });
    TSameStationLink station(*FLink);
    SendNameListEntries(station, entries, progress);
    StepProgress(-1);
  });
  QString done = LangText("APP_DownloadSucc");
  if (leftOut) {
    done += QStringLiteral("\n\n") + LangText("APP_RoomTableRowsNotDownloaded");
  }
  ShowInfo(done);
}

void TDefDeviceWorkFrame::CheckNewDevice() {
  // Announcements that arrive during an exchange wait for one look afterwards; a chain of
  // retries each would run its own exchange, and raise its own box, after the first.
  if (ExchangeRunning()) {
    if (!FNewDeviceCheckPending) {
      FNewDeviceCheckPending = true;
      QTimer::singleShot(kNewDeviceRetryMs, this, Guarded([this] {
                           FNewDeviceCheckPending = false;
                           CheckNewDevice();
                         }));
    }
    return;
  }
  if (!FLink->Linked()) {
    return;  // gone again meanwhile
  }
  // Nobody asked for these reads: when the station does not answer, its identity stays
  // unknown and the status bar tells the rest, without a box.
  const QString savedSerial = FDevice->Serial();
  if (RunExchange([this] {
        ReadDeviceInfo(*FLink, *FDevice);
        ShowDevInfo();
      })) {
    return;
  }
  if (FDevice->Serial() != savedSerial && ConfirmYesNo(LangText("APP_ReadNewDevice"))) {
    Btn_UploadClick();
    return;
  }
  RunExchange([this] {
    UploadAccessInfo(*FLink, *FDevice);
    ShowAccessInfo();
  });
}
