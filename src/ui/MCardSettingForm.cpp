/*
 * The master-card dialog built on TCardScanForm: it lays its two card boxes into the base form's
 * content panel, texts them, and on OK checks both numbers before sending them. Cards read at the
 * station's reader arrive through CardRead and fill whichever box has the focus.
 */
#include "ui/MCardSettingForm.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>

#include "gui/MessageBoxes.h"
#include "lang/LanguageStr.h"
#include "ops/CardNoCheck.h"
#include "ops/CardOps.h"
#include "ops/DeviceOpError.h"
#include "ui/PageWidgets.h"

namespace {

void RequireCardNo(const QString& cardNo) {
  // A rejected number throws, which ends the OK lambda before anything is sent.
  if (const TOpMessage* problem = CheckEnteredCardNo(cardNo)) {
    throw EDeviceOpError(*problem, EDeviceOpError::TCause::Refused);
  }
}

}  // namespace

TMCardSettingForm::TMCardSettingForm(QWidget* owner, IDeviceLink& link)
    : TCardScanForm(owner, link),
      FLabel_MCardAdd(NamedLabel("Label_MCardAdd", ContentPanel())),
      FEdit_CardAdd(NamedEdit("Edit_CardAdd", ContentPanel())),
      FLabel_MCardDelete(NamedLabel("Label_MCardDelete", ContentPanel())),
      FEdit_CardDel(NamedEdit("Edit_CardDel", ContentPanel())) {
  setObjectName(QStringLiteral("MCardSettingForm"));
  FEdit_CardAdd->setMinimumWidth(160);
  auto* layout = new QFormLayout(ContentPanel());
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setHorizontalSpacing(12);
  layout->addRow(FLabel_MCardAdd, FEdit_CardAdd);
  layout->addRow(FLabel_MCardDelete, FEdit_CardDel);
  // Runs last, once every label and box it texts exists.
  ApplyLanguage();
}

void TMCardSettingForm::ApplyLanguage() {
  TCardScanForm::ApplyLanguage();
  setWindowTitle(LangText("Title_MCardSetting"));
  FLabel_MCardAdd->setText(LangText("Label_MCardAdd"));
  FLabel_MCardDelete->setText(LangText("Label_MCardDelete"));
  // Run after the captions change, so the buttons fit the new texts.
  FitButtons(this);
}

void TMCardSettingForm::Btn_OKClick() {
  const bool set = RunOK([this] {
    const QString add = FEdit_CardAdd->text().trimmed();
    const QString del = FEdit_CardDel->text().trimmed();
    // Both numbers are checked before SetMasterCards is called, so neither card is sent when
    // either is refused.
    RequireCardNo(add);
    RequireCardNo(del);
    SetMasterCards(Link(), add, del);
  });
  // Only when RunOK reports success is the dialog confirmed and closed; otherwise it stays open
  // with the entries kept.
  if (set) {
    ShowInfo(LangText("APP_ManageCardAddSucc"));
    accept();
  }
}

void TMCardSettingForm::CardRead(const QString& cardNo) {
  // The box that has the focus within the dialog, even while another window is active.
  if (focusWidget() == FEdit_CardAdd) {
    FEdit_CardAdd->setText(cardNo);
    // Moves the focus on, so the next card read fills the delete box.
    FEdit_CardDel->setFocus();
  } else if (focusWidget() == FEdit_CardDel) {
    FEdit_CardDel->setText(cardNo);
  }
}
