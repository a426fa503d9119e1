// The card file sub-page's exchanges with the station: appending its cards, writing the list
// into it, and taking card numbers from its reader, and the quick input they share.

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QScopeGuard>
#include <QTabWidget>
#include <QTimer>
#include <optional>

#include "data/MyField.h"
#include "data/MySimpleADODataset.h"
#include "gui/Abort.h"
#include "gui/MessageBoxes.h"
#include "lang/LanguageStr.h"
#include "ops/AccessOps.h"
#include "ops/CardBackup.h"
#include "ops/CardNoCheck.h"
#include "ops/CardOps.h"
#include "ops/SameStation.h"
#include "ui/AccessFilePage.h"
#include "ui/BusyState.h"
#include "ui/CardBackupText.h"
#include "ui/PartialRead.h"

void TAccessFilePage::Btn_ImportfromdeviceClick() {
  if (!FServices.Link.Linked()) {
    ShowErrorAndAbort(LangText("APP_DeviceOnlineError"));
  }
  std::optional<TCardStore> store;
  FServices.RunCardOperation([&](TOpProgress& progress) {
    CheckAccessSupport(FServices.Link);
    store = UploadCardList(FServices.Link, progress);
  });
  const int added = store ? MergeCards(store->Cards) : 0;
  if (store) {
    WarnPartial(*store);
  }
  ShowInfo(LangFormat("APP_ImportAccessSucc", added));
}

void TAccessFilePage::Btn_DownloadFileClick() {
  PostPendingRow();
  if (!FServices.Link.Linked()) {
    return;
  }
  const TCardList cards = CardListFromGrid();
  QString backup;
  if (!cards.IsEmpty()) {
    // The station is erased before the list is written: its cards are kept in a proven
    // backup first, which a failure names.
    FServices.RunCardOperation([&](TOpProgress& progress) {
      TSameStationLink station(FServices.Link);
      backup = RestoreCardList(station, cards, CardBackupFolder(),
                               BackupModelName(FServices.Device.Model()), progress);
    });
  }
  ShowInfo(LangText("APP_DownloadSucc") + CardBackupNote(backup));
}

bool TAccessFilePage::FileShowing() const {
  return (FPager == nullptr || FPager->currentWidget() == FPage) && FServices.AccessPageShown();
}

bool TAccessFilePage::StartScan() {
  return StartCardScan(FServices.Link);
}

void TAccessFilePage::Chk_ScanFromDeviceClick(bool checked) {
  if (FServices.Link.Linked()) {
    if (!checked) {
      FScanTimer->stop();
      return;
    }
    if (StartScan()) {
      FScanTimer->start();
      return;
    }
    ShowError(LangText("APP_CommError"));
  }
  // An unticked box never leaves the timer polling.
  FScanTimer->stop();
  FChk_ScanFromDevice->setChecked(false);
}

void TAccessFilePage::AccessPagerChange() {
  if (FChk_ScanFromDevice->isChecked() && FServices.Link.Linked() && FileShowing() &&
      !ExchangeRunning()) {
    StartScan();
  }
}

void TAccessFilePage::ScanTimerTimer() {
  if (!FServices.Link.Linked() || !FileShowing() || ExchangeRunning()) {
    return;
  }
  FScanTimer->stop();
  const auto restart = qScopeGuard([this] {
    if (FChk_ScanFromDevice->isChecked()) {
      FScanTimer->start();
    }
  });
  const QString cardNo = [this] {
    const TBusyScope quiet(TBusyLook::Quiet);  // the user did not ask for this poll
    return PollCardReader(FServices.Link);
  }();
  if (cardNo.isEmpty()) {
    return;
  }
  // The card was read all the same: it is taken below.
  if (!StartScan()) {
    ShowError(LangText("APP_CommError"));
  }
  FEdit_QuickCardNo->setText(cardNo);
  try {
    Edit_QuickCardNoKeyDown();
  } catch (const EAbort&) {
  }
}

void TAccessFilePage::Edit_QuickCardNoKeyDown() {
  const QString cardNo = CutCardNo(FEdit_QuickCardNo->text());
  if (cardNo.isEmpty()) {
    return;
  }
  const TDevice_VKD27S& device = FServices.Device;
  if (const TOpMessage* problem = CheckCardNo(cardNo, device.MCard_Add(), device.MCard_Del())) {
    if (problem == &OpMsg::kUserManageCardSameError) {
      ShowErrorAndAbort(LangText(problem->Key));
    }
    ShowError(LangText(problem->Key));
    return;
  }
  const auto refocus = qScopeGuard([this] { FEdit_QuickCardNo->setFocus(); });
  PostPendingRow();
  if (GridCardNos().contains(cardNo)) {
    ShowError(LangText("APP_AlreadyExistsCardNo"));
    return;
  }
  FQuery->Append();
  FCardNo->SetAsString(cardNo);
  FUserCode->SetAsString(FCB_QuickUserCode->currentText());
  PostPendingRow();
  FollowCursor();
  FEdit_QuickCardNo->clear();
}
