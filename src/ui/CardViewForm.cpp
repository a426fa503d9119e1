/*
 * Shows cards in a three-column in-memory dataset (user code, card number, selection flag) through
 * a table model and a grid, with labels for the master cards and the card total. SetCardList fills
 * the rows, and SetDeleted(false) turns the dialog into a plain view. With deleting on, the
 * buttons mark all rows or none, and Delete removes each marked card from the station before its
 * row, then recounts. The card columns are read-only to the grid and are unlocked only while rows
 * are filled.
 */
#include "ui/CardViewForm.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>
#include <optional>

#include "data/DatasetTableModel.h"
#include "data/MyField.h"
#include "data/MySimpleADODataset.h"
#include "gui/MessageBoxes.h"
#include "gui/SafeConnect.h"
#include "lang/LanguageStr.h"
#include "ops/CardOps.h"
#include "ops/DeviceLink.h"
#include "ui/ErrorText.h"
#include "ui/PageWidgets.h"

namespace {

// A label for a value read from the station: bold, and selectable with the mouse so its text can
// be copied.
QLabel* ValueLabel(const char* name, QWidget* parent) {
  QLabel* label = NamedLabel(name, parent);
  label->setStyleSheet(QStringLiteral("font-weight: bold;"));
  label->setTextInteractionFlags(Qt::TextSelectableByMouse);
  return label;
}

}  // namespace

TCardViewForm::TCardViewForm(QWidget* owner, IDeviceLink& link)
    : TBaseBoxForm(owner), FLink(link), FQuery(new TMySimpleADODataset(this)) {
  setObjectName(QStringLiteral("CardViewForm"));
  FQuery->setObjectName(QStringLiteral("Query_Access"));
  // The fields must exist before the layout builds the model and uses their indices. The captions
  // come last because they touch the model and the grid.
  BuildTable();
  BuildLayout();
  ApplyLanguage();
}

TCardViewForm::~TCardViewForm() = default;

void TCardViewForm::BuildTable() {
  FUserCode = FQuery->AddField<TMyWideStringField>(QStringLiteral("UserCode"), 10);
  FUserCode->SetAlignment(Qt::AlignCenter);
  FUserCode->SetReadOnly(true);
  FCardNo = FQuery->AddField<TMyWideStringField>(QStringLiteral("CardNo"), 20);
  FCardNo->SetRequired(true);
  FCardNo->SetReadOnly(true);
  FCardNo->SetAlignment(Qt::AlignCenter);
  FSelected = FQuery->AddField<TField>(QStringLiteral("Selected"), TFieldType::ftBoolean);
  FSelected->SetAlignment(Qt::AlignCenter);
  FQuery->CreateDataSet();
}

void TCardViewForm::BuildLayout() {
  QWidget* panel = ContentPanel();
  FModel = new TDatasetTableModel(FQuery, this);
  FGrid = new QTableView(panel);
  FGrid->setObjectName(QStringLiteral("Grid_AccessView"));
  FGrid->setModel(FModel);
  FGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
  FGrid->setSelectionMode(QAbstractItemView::SingleSelection);
  FGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  FGrid->setAlternatingRowColors(true);
  FGrid->verticalHeader()->setDefaultSectionSize(22);
  // The last visual section, the user code after the moves, takes the spare width.
  FGrid->horizontalHeader()->setStretchLastSection(true);
  // The selection column first, then the card number and its user code.
  QHeaderView* header = FGrid->horizontalHeader();
  // moveSection changes only the visual order; the model columns keep their field indices. If the
  // fields sit at columns 0 to 2 in the order added, Selected moves from position 2 to 0, giving
  // Selected, UserCode, CardNo. CardNo, now at position 2, then moves to 1, giving Selected,
  // CardNo, UserCode.
  header->moveSection(header->visualIndex(FSelected->Index()), 0);
  header->moveSection(header->visualIndex(FCardNo->Index()), 1);
  // setColumnWidth and setColumnHidden take the model column, so they use Index() rather than the
  // moved position.
  FGrid->setColumnWidth(FSelected->Index(), 80);
  FGrid->setColumnWidth(FCardNo->Index(), 130);
  FGrid->setMinimumSize(360, 320);

  auto* facts = new QGridLayout;
  facts->setHorizontalSpacing(12);
  FLabel_MCardAdd = ValueLabel("Label_MCardAdd", panel);
  FLabel_MCardDel = ValueLabel("Label_MCardDel", panel);
  FLabel_CardCount = ValueLabel("Label_CardCount", panel);
  // Stays 0 until SetCardList sets the real count.
  FLabel_CardCount->setText(QStringLiteral("0"));
  facts->addWidget(NamedLabel("Label_MasterCard_Add", panel), 0, 0);
  facts->addWidget(FLabel_MCardAdd, 0, 1);
  facts->addWidget(NamedLabel("Label_MasterCard_Delete", panel), 1, 0);
  facts->addWidget(FLabel_MCardDel, 1, 1);
  facts->addWidget(NamedLabel("Label_TotalCardCount", panel), 2, 0);
  facts->addWidget(FLabel_CardCount, 2, 1);
  // Only the value column grows, so the captions keep their own width.
  facts->setColumnStretch(1, 1);

  FBtn_Delete = NamedButton("Btn_Delete", panel);
  FBtn_SelAll = NamedButton("Btn_SelAll", panel);
  FBtn_UnSelAll = NamedButton("Btn_UnSelAll", panel);
  SafeConnect(FBtn_Delete, &QPushButton::clicked, this, &TCardViewForm::Btn_DeleteClick);
  SafeConnect(FBtn_SelAll, &QPushButton::clicked, this, &TCardViewForm::Btn_SelAllClick);
  SafeConnect(FBtn_UnSelAll, &QPushButton::clicked, this, &TCardViewForm::Btn_UnSelAllClick);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(FBtn_SelAll);
  buttons->addWidget(FBtn_UnSelAll);
  buttons->addStretch();
  buttons->addWidget(FBtn_Delete);

  // The grid takes all spare height (stretch 1), while the facts and the buttons keep their size.
  auto* layout = new QVBoxLayout(panel);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addLayout(facts);
  layout->addWidget(FGrid, 1);
  layout->addLayout(buttons);
}

void TCardViewForm::ApplyLanguage() {
  TBaseBoxForm::ApplyLanguage();
  setWindowTitle(LangText("Title_CardView"));
  ApplyOwnCaptions(this, {"Label_MasterCard_Add", "Label_MasterCard_Delete", "Label_TotalCardCount",
                          "Btn_Delete", "Btn_SelAll", "Btn_UnSelAll"});
  FUserCode->SetDisplayLabel(LangText("Field_UserCode"));
  FCardNo->SetDisplayLabel(LangText("Field_CardNo"));
  FSelected->SetDisplayLabel(LangText("Field_Selected"));
  // The header texts come from the fields' display labels, so the view must be told they changed
  // or it keeps showing the old captions.
  emit FModel->headerDataChanged(Qt::Horizontal, 0, FModel->columnCount() - 1);
  FitButtons(this);
  // Widths are refitted after the new captions, since texts in another language may be wider.
  FitColumnsToTexts(FGrid);
}

void TCardViewForm::SetCardList(const TCardList& cardList) {
  FLabel_CardCount->setText(QString::number(cardList.Count()));
  // Painting is off while rows are appended, so a long list repaints once.
  FGrid->setUpdatesEnabled(false);
  // The card columns are read-only for the grid, not for filling it.
  FCardNo->SetReadOnly(false);
  FUserCode->SetReadOnly(false);
  // Rows are appended to whatever the dataset already holds, and nothing is cleared first. Each
  // card starts unselected.
  for (int i = 0; i < cardList.Count(); ++i) {
    FQuery->Append();
    FCardNo->SetAsString(cardList.Object(i)->CardNo());
    FUserCode->SetAsString(cardList.Object(i)->UserCode());
    FSelected->SetAsBoolean(false);
    FQuery->Post();
  }
  FCardNo->SetReadOnly(true);
  FUserCode->SetReadOnly(true);
  FGrid->setUpdatesEnabled(true);
  // Leaves the cursor on the top row.
  FQuery->First();
}

void TCardViewForm::SetMasterCards(const QString& mcardAdd, const QString& mcardDel) {
  FLabel_MCardAdd->setText(mcardAdd);
  FLabel_MCardDel->setText(mcardDel);
}

void TCardViewForm::SetDeleted(bool deleted) {
  FDeleted = deleted;
  // Only false changes the widgets; a later call with true does not show them again.
  if (!deleted) {
    FBtn_Delete->setVisible(false);
    FBtn_SelAll->setVisible(false);
    FBtn_UnSelAll->setVisible(false);
    FGrid->setColumnHidden(FSelected->Index(), true);
  }
}

void TCardViewForm::SetAllSelected(bool selected) {
  FGrid->setUpdatesEnabled(false);
  // Each row is visited, put into edit, flagged and posted, and the cursor ends on the first row.
  for (int row = 0; row < FQuery->RecordCount(); ++row) {
    FQuery->GotoRecord(row);
    FQuery->Edit();
    FSelected->SetAsBoolean(selected);
    FQuery->Post();
  }
  FQuery->First();
  FGrid->setUpdatesEnabled(true);
}

void TCardViewForm::Btn_SelAllClick() {
  SetAllSelected(true);
}

void TCardViewForm::Btn_UnSelAllClick() {
  SetAllSelected(false);
}

int TCardViewForm::DeleteSelected() {
  int deleted = 0;
  // Walking backwards keeps the indices of rows still to visit valid after Delete removes the
  // current one. For example, with rows 0 to 3 and rows 1 and 3 marked, row 3 goes, row 2 is
  // checked, row 1 goes, and row 0 stays.
  for (int row = FQuery->RecordCount() - 1; row >= 0; --row) {
    FQuery->GotoRecord(row);
    if (FSelected->AsBoolean()) {
      // The station is asked first. If that throws, the row stays and is not counted, so the grid
      // still shows the card.
      DeleteDeviceCard(FLink, FCardNo->AsString());
      FQuery->Delete();
      ++deleted;
    }
  }
  return deleted;
}

void TCardViewForm::Btn_DeleteClick() {
  // Without a station no card can leave it: refuse before any row goes.
  if (!FLink.Linked()) {
    ShowError(LangText("APP_DeviceOnlineError"));
    return;
  }
  if (!ConfirmYesNo(LangText("APP_ConfirmDeleteCards"))) {
    return;
  }
  // Painting is turned back on below whether the walk finished or threw, because the exception is
  // caught here.
  FGrid->setUpdatesEnabled(false);
  int deleted = 0;
  std::optional<QString> failure;
  try {
    deleted = DeleteSelected();
  } catch (const EVkdError& error) {
    // The text is kept and shown only after the grid and the total are brought up to date.
    failure = ErrorText(error);
  }
  FGrid->setUpdatesEnabled(true);
  // When every row was deleted there is no row to move to.
  if (FQuery->RecordCount() > 0) {
    FQuery->First();
  }
  // The total is the cards the station still holds, also after a delete that stopped midway.
  FLabel_CardCount->setText(QString::number(FQuery->RecordCount()));
  if (failure) {
    ShowError(*failure);
  } else {
    // With nothing marked, the walk deletes nothing and the user is told no card was selected.
    ShowInfo(LangText(deleted > 0 ? "APP_DeleteComplete" : "APP_NoSelectedCard"));
  }
}
