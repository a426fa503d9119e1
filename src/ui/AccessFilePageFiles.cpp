// The card file sub-page's list commands: new, open, save, save as, append from a file, add,
// delete and clear.

#include <QTableView>

#include "data/DatasetTableModel.h"
#include "data/MyField.h"
#include "data/MySimpleADODataset.h"
#include "gui/Abort.h"
#include "gui/MessageBoxes.h"
#include "lang/LanguageStr.h"
#include "ops/CardNoCheck.h"
#include "ui/AccessFilePage.h"
#include "ui/CardFileDialogs.h"
#include "ui/ErrorText.h"

namespace {

TCardList LoadCards(const QString& file, QString& mcardAdd, QString& mcardDel) {
  try {
    return TDevice_VKD27S::LoadCardList(file, mcardAdd, mcardDel);
  } catch (const EVkdError& error) {
    ShowErrorAndAbort(ErrorText(error));
  }
}

// Rows added in bulk: the view is told once, and repaints once, at the end.
class TBulkRows {
 public:
  TBulkRows(TDatasetTableModel* model, QTableView* grid) : FModel(model), FGrid(grid) {
    FGrid->setUpdatesEnabled(false);
    FModel->BeginBulk();
  }
  ~TBulkRows() {
    FModel->EndBulk();
    FGrid->setUpdatesEnabled(true);
  }
  TBulkRows(const TBulkRows&) = delete;
  TBulkRows& operator=(const TBulkRows&) = delete;

 private:
  TDatasetTableModel* FModel;
  QTableView* FGrid;
};

}  // namespace

void TAccessFilePage::QuerySaveAccessFile() {
  if (!FAccessFileChange) {
    return;
  }
  switch (ConfirmYesNoCancel(LangText("APP_QuerySaveAccessFile"))) {
    case TConfirmResult::Yes:
      Btn_SaveAccessFileClick();
      // A save dialog given up saved nothing: the cards must not be dropped now.
      if (FAccessFileChange) {
        Abort();
      }
      return;
    case TConfirmResult::No:
      return;
    case TConfirmResult::Cancel:
      Abort();
  }
}

TCardList TAccessFilePage::CardListFromGrid() const {
  TCardList cards;
  const int cardNo = FCardNo->Index();
  const int userCode = FUserCode->Index();
  for (int row = 0; row < FQuery->RecordCount(); ++row) {
    auto card = std::make_unique<TCardItem>();
    card->SetCardNo(FQuery->RowValue(row, cardNo).toString());
    card->SetUserCode(FQuery->RowValue(row, userCode).toString());
    card->SetCardOwner(FCardOwners.value(card->CardNo()));
    const QString name = card->CardNo();
    cards.Add(name, std::move(card));
  }
  return cards;
}

void TAccessFilePage::SaveAccessFile(const QString& path) {
  PostPendingRow();
  try {
    // The master cards go back into the file they came from; a new list has none.
    TDevice_VKD27S::SaveCardList(CardListFromGrid(), FMCard_Add, FMCard_Del, path);
  } catch (const EVkdError& error) {
    ShowErrorAndAbort(ErrorText(error));
  }
}

void TAccessFilePage::Btn_NewAccessFileClick() {
  QuerySaveAccessFile();
  ResetAccessList();
  FAccessFileChange = false;
}

void TAccessFilePage::Btn_OpenAccessFileClick() {
  QuerySaveAccessFile();
  const QString file = AskOpenCardFile();
  if (!file.isEmpty()) {
    LoadAccessFile(file);
  }
}

void TAccessFilePage::OpenAccessFile(const QString& file) {
  QuerySaveAccessFile();
  LoadAccessFile(file);
}

void TAccessFilePage::LoadAccessFile(const QString& file) {
  FLoadingAccess = true;
  QStringList repeated;
  try {
    TBulkRows bulk(FModel, FGrid);
    ResetAccessList();
    FAccessFileChange = false;
    QString mcardAdd;
    QString mcardDel;
    const TCardList cards = LoadCards(file, mcardAdd, mcardDel);
    FMCard_Add = mcardAdd;
    FMCard_Del = mcardDel;
    repeated = LoadCardRows(cards);
  } catch (...) {
    // A list cut short is in no file: it stays unnamed.
    FLoadingAccess = false;
    ShowCardCount();
    throw;
  }
  FLoadingAccess = false;
  ShowCardCount();
  SetCurrentFile(file);
  if (!repeated.isEmpty()) {
    // The grid no longer holds what its file does.
    FAccessFileChange = true;
    ShowError(LangText("APP_CardRowsRepeated") + QStringLiteral("\n\n") +
              repeated.join(QLatin1Char('\n')));
  }
}

QStringList TAccessFilePage::LoadCardRows(const TCardList& cards) {
  QStringList repeated;
  QHash<QString, int> firstRows;
  for (int i = 0; i < cards.Count(); ++i) {
    const TCardItem* card = cards.Object(i);
    // The grid keeps the last 8 characters of a longer number; compare what it keeps.
    const QString cardNo = card->CardNo().right(8);
    if (const int first = firstRows.value(cardNo); first > 0) {
      // A card the station can hold once: the first row stays, as typing would have kept it.
      repeated << LangText("APP_CardRowRepeats")
                      .arg(QString::number(i + 1), cardNo, QString::number(first));
      continue;
    }
    firstRows.insert(cardNo, i + 1);
    AppendCard(cardNo, card->UserCode());
    FCardOwners.insert(cardNo, card->CardOwner());
  }
  FQuery->First();
  return repeated;
}

void TAccessFilePage::Btn_SaveAccessFileClick() {
  if (!FCurrAccessFile.isEmpty()) {
    SaveAccessFile(FCurrAccessFile);
  } else {
    const QString file = AskSaveCardFile();
    if (file.isEmpty()) {
      return;  // nothing saved: the list stays changed
    }
    SaveAccessFile(file);
    SetCurrentFile(file);
  }
  FAccessFileChange = false;
}

void TAccessFilePage::Btn_SaveAsAccessFileClick() {
  const QString file = AskSaveCardFile();
  if (file.isEmpty()) {
    return;
  }
  SaveAccessFile(file);
  SetCurrentFile(file);
  FAccessFileChange = false;
}

QSet<QString> TAccessFilePage::GridCardNos() const {
  QSet<QString> cardNos;
  for (int row = 0; row < FQuery->RowCount(); ++row) {
    cardNos.insert(FQuery->RowValue(row, FCardNo->Index()).toString());
  }
  return cardNos;
}

int TAccessFilePage::MergeCards(const TCardList& cards) {
  PostPendingRow();
  QSet<QString> present = GridCardNos();
  int added = 0;
  FLoadingAccess = true;
  try {
    TBulkRows bulk(FModel, FGrid);
    for (int i = 0; i < cards.Count() && FQuery->RowCount() < kMaxCards; ++i) {
      const TCardItem* card = cards.Object(i);
      // The grid keeps the last 8 characters of a longer number; compare what it keeps.
      const QString cardNo = card->CardNo().right(8);
      if (present.contains(cardNo)) {
        continue;
      }
      AppendCard(cardNo, card->UserCode());
      FCardOwners.insert(cardNo, card->CardOwner());
      present.insert(cardNo);
      ++added;
    }
  } catch (...) {
    FinishMerge(added);
    throw;
  }
  FinishMerge(added);
  return added;
}

void TAccessFilePage::FinishMerge(int added) {
  FLoadingAccess = false;
  ShowCardCount();
  // The added cards are in no file of this list yet.
  if (added > 0) {
    FAccessFileChange = true;
  }
}

void TAccessFilePage::Btn_ImportfromFileClick() {
  const QString file = AskOpenCardFile();
  if (file.isEmpty()) {
    return;
  }
  // The master cards of a file appended are not this list's.
  QString mcardAdd;
  QString mcardDel;
  const int added = MergeCards(LoadCards(file, mcardAdd, mcardDel));
  ShowInfo(LangFormat("APP_ImportAccessSucc", added));
}

void TAccessFilePage::Btn_AccessFileAddClick() {
  PostPendingRow();
  FQuery->Append();
  FollowCursor();
  FGrid->setFocus();
}

void TAccessFilePage::Btn_AccessFileDeleteClick() {
  if (FQuery->State() == TDataSetState::dsInsert) {
    FQuery->Cancel();
    FollowCursor();
    return;
  }
  if (FQuery->RecordCount() > 0 && ConfirmYesNo(LangText("APP_ConfirmDeleteCard"))) {
    FQuery->Delete();
    FollowCursor();
  }
}

void TAccessFilePage::Btn_ClearFileCardClick() {
  if (FQuery->RecordCount() == 0 || !ConfirmYesNo(LangText("APP_ConfirmClearCards"))) {
    return;
  }
  TBulkRows bulk(FModel, FGrid);
  FQuery->Cancel();
  while (!FQuery->IsEmpty()) {
    FQuery->First();
    FQuery->Delete();
  }
}
