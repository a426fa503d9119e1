// The Access Control page's "Device Operation" sub-page: the seven sequences on the
// station's card store.

#include <QDir>
#include <QLineEdit>
#include <QPushButton>

#include "gui/MessageBoxes.h"
#include "lang/LanguageStr.h"
#include "ops/AccessOps.h"
#include "ops/ArgsError.h"
#include "ops/CardBackup.h"
#include "ops/CardOps.h"
#include "ops/DeviceOpError.h"
#include "ops/SameStation.h"
#include "ui/AccessCardInputForm.h"
#include "ui/CardBackupText.h"
#include "ui/CardFileDialogs.h"
#include "ui/CardViewForm.h"
#include "ui/DefDeviceWorkFrame.h"
#include "ui/ErrorText.h"
#include "ui/FrameLink.h"
#include "ui/MCardSettingForm.h"
#include "ui/PartialRead.h"

// ShowErrorAndAbort does not come back, so a handler that calls this first goes no further when
// the host reports no linked station.
void TDefDeviceWorkFrame::CheckDeviceLinked() {
  if (!FLink->Linked()) {
    ShowErrorAndAbort(LangText("APP_DeviceOnlineError"));
  }
}

void TDefDeviceWorkFrame::CheckAccessSupport() {
  // The leading :: calls the free check on the link, not this member. A failed check ends the
  // click through RunDeviceOperation, which shows the error text and aborts.
  RunDeviceOperation([this] { ::CheckAccessSupport(*FLink); });
}

// The read runs inside RunDeviceOperation, with its progress shown through ShowProgress. An
// EVkdError from it shows its text and aborts there, so callers only see what UploadCardList
// produced.
std::optional<TCardStore> TDefDeviceWorkFrame::UploadCards() {
  std::optional<TCardStore> store;
  RunDeviceOperation([&] {
    TOpProgress progress([this](const TProgressState& state) { ShowProgress(state); });
    store = UploadCardList(*FLink, progress);
  });
  return store;
}

// Returns true only when the dialog was accepted. In View and Delete mode OK becomes Close and
// Cancel is hidden, so only RestoreCardFile's Download mode makes the result a real choice.
bool TDefDeviceWorkFrame::ShowCardList(TCardListMode mode, const TCardList& cards,
                                       const QString& mcardAdd, const QString& mcardDel) {
  window()->setFocus();
  TCardViewForm dialog(window(), *FLink);
  dialog.SetCardList(cards);
  dialog.SetMasterCards(mcardAdd, mcardDel);
  dialog.SetDeleted(mode == TCardListMode::Delete);
  if (mode != TCardListMode::Download) {
    // Only a Close button, where Cancel was.
    dialog.Btn_OK()->setText(LangText("APP_Close"));
    dialog.Btn_Cancel()->setVisible(false);
  }
  return dialog.exec() == QDialog::Accepted;
}

// The file is asked for before the upload, so a cancelled dialog costs no exchange with the
// station. A failed save aborts before any success message.
void TDefDeviceWorkFrame::Btn_BackupAccessClick() {
  CheckDeviceLinked();
  CheckAccessSupport();
  const QString file = AskSaveCardFile();
  if (file.isEmpty()) {
    return;
  }
  const std::optional<TCardStore> store = UploadCards();
  if (!store) {
    return;
  }
  try {
    TDevice_VKD27S::SaveCardList(store->Cards, store->MCard_Add, store->MCard_Del, file);
  } catch (const EVkdError& error) {
    ShowErrorAndAbort(ErrorText(error));
  }
  // A partial read is still saved, but instead of the completion message the user gets the file
  // name, store->Reported and the number of cards actually read.
  if (store->Partial()) {
    ShowError(
        EDeviceOpArgsError::Fill(LangText(OpMsg::kCardBackupPartial.Key),
                                 {QDir::toNativeSeparators(file), QString::number(store->Reported),
                                  QString::number(store->Cards.Count())}));
    return;
  }
  ShowInfo(LangText("APP_BackupComplete"));
}

void TDefDeviceWorkFrame::Btn_RestoreAccessClick() {
  CheckDeviceLinked();
  CheckAccessSupport();
  const QString file = AskOpenCardFile();
  if (!file.isEmpty()) {
    RestoreCardFile(file);
  }
}

void TDefDeviceWorkFrame::Btn_RestoreBackupClick() {
  CheckDeviceLinked();
  CheckAccessSupport();
  // The open dialog starts at the newest backup in the card backup folder; after that the path is
  // the same as the plain restore.
  const QString file = AskOpenCardFile(NewestCardBackup(CardBackupFolder()));
  if (!file.isEmpty()) {
    RestoreCardFile(file);
  }
}

// A file that cannot be read aborts before anything is shown. The cards are sent only after the
// user accepts them in the Download-mode list, and the path RestoreCardList returns is added to
// the success message through CardBackupNote.
void TDefDeviceWorkFrame::RestoreCardFile(const QString& file) {
  QString mcardAdd;
  QString mcardDel;
  TCardList cards;
  try {
    cards = TDevice_VKD27S::LoadCardList(file, mcardAdd, mcardDel);
  } catch (const EVkdError& error) {
    ShowErrorAndAbort(ErrorText(error));
  }
  if (!ShowCardList(TCardListMode::Download, cards, mcardAdd, mcardDel)) {
    return;
  }
  QString backup;
  RunDeviceOperation([&] {
    TOpProgress progress([this](const TProgressState& state) { ShowProgress(state); });
    TSameStationLink station(*FLink);
    backup = RestoreCardList(station, cards, CardBackupFolder(), BackupModelName(FDevice->Model()),
                             progress);
  });
  ShowInfo(LangText("APP_RestoreSucc") + CardBackupNote(backup));
}

void TDefDeviceWorkFrame::Btn_AddAccessClick() {
  CheckDeviceLinked();
  CheckAccessSupport();
  // The dialog gets the link and the device's two master cards. Each accept reopens it with the
  // card number cleared, so several cards can be entered until it is cancelled.
  TAccessCardInputForm dialog(window(), *FLink, FDevice->MCard_Add(), FDevice->MCard_Del());
  do {
    dialog.Edit_CardNo()->clear();
  } while (dialog.exec() == QDialog::Accepted);
}

void TDefDeviceWorkFrame::Btn_DeleteAccessClick() {
  CheckDeviceLinked();
  CheckAccessSupport();
  if (const std::optional<TCardStore> store = UploadCards()) {
    WarnPartial(*store);
    ShowCardList(TCardListMode::Delete, store->Cards, store->MCard_Add, store->MCard_Del);
  }
}

void TDefDeviceWorkFrame::Btn_ViewCardClick() {
  CheckDeviceLinked();
  CheckAccessSupport();
  if (const std::optional<TCardStore> store = UploadCards()) {
    WarnPartial(*store);
    ShowCardList(TCardListMode::View, store->Cards, store->MCard_Add, store->MCard_Del);
  }
}

void TDefDeviceWorkFrame::Btn_ClearCardClick() {
  CheckDeviceLinked();
  CheckAccessSupport();
  if (!ConfirmYesNo(LangText("APP_ConfirmClearAccessData"))) {
    return;
  }
  // The cards are gone for good after the erase: they are kept in a proven backup first.
  QString backup;
  // Backup and erase share one exchange and one TSameStationLink. If the backup throws, the erase
  // is never reached and the cards stay on the station.
  RunDeviceOperation([&] {
    TOpProgress progress([this](const TProgressState& state) { ShowProgress(state); });
    TSameStationLink station(*FLink);
    backup =
        BackUpStationCards(station, CardBackupFolder(), BackupModelName(FDevice->Model()), progress);
    ClearDeviceCards(station);
  });
  ShowInfo(LangText("APP_ClearAccessDataSucc") + CardBackupNote(backup));
}

// This handler has no CheckAccessSupport and reads the access information itself. The support test
// runs after the exchange has ended, so its abort happens outside RunExchange's busy scope.
void TDefDeviceWorkFrame::Btn_SettingManangerCardClick() {
  CheckDeviceLinked();
  QString mcardAdd;
  QString mcardDel;
  bool haveAccess = false;
  RunDeviceOperation([&] {
    const auto info = ReadAccessInfo(*FLink);
    haveAccess = info->HavAccess();
    mcardAdd = info->MCard_Add();
    mcardDel = info->MCard_Del();
  });
  if (!haveAccess) {
    ShowErrorAndAbort(LangText("APP_NotSupportAccess"));
  }
  TMCardSettingForm dialog(window(), *FLink);
  dialog.Edit_CardAdd()->setText(mcardAdd);
  dialog.Edit_CardDel()->setText(mcardDel);
  dialog.exec();
}
