/*
 * A dialog that adds one user card to the station. Its card number box is filled by typing or by
 * CardRead, and its user code list runs from 00 to 32. CutCardNo cuts the number when its editing
 * finishes. OK checks the number against the master cards given at construction, then adds it
 * through the device link, and closes the dialog only on success.
 */
#include "ui/AccessCardInputForm.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>

#include "gui/MessageBoxes.h"
#include "gui/SafeConnect.h"
#include "lang/LanguageStr.h"
#include "ops/CardNoCheck.h"
#include "ops/CardOps.h"
#include "ops/DeviceOpError.h"
#include "ui/PageWidgets.h"

namespace {
constexpr int kMaxUserCode = 32;
}

TAccessCardInputForm::TAccessCardInputForm(QWidget* owner, IDeviceLink& link, QString mcardAdd,
                                           QString mcardDel)
    : TCardScanForm(owner, link),
      FMCard_Add(std::move(mcardAdd)),
      FMCard_Del(std::move(mcardDel)),
      FLabel_CardNo(NamedLabel("Label_CardNo", ContentPanel())),
      FEdit_CardNo(NamedEdit("Edit_CardNo", ContentPanel())),
      FLabel_UserCode(NamedLabel("Label_UserCode", ContentPanel())),
      FCB_UserCode(NamedList("CB_UserCode", 0, ContentPanel())) {
  setObjectName(QStringLiteral("AccessCardInputForm"));
  // Codes 0 to 32 inclusive give 33 items, padded to two digits, so 5 shows as "05".
  for (int code = 0; code <= kMaxUserCode; ++code) {
    FCB_UserCode->addItem(QStringLiteral("%1").arg(code, 2, 10, QLatin1Char('0')));
  }
  FCB_UserCode->setCurrentIndex(0);
  FEdit_CardNo->setMinimumWidth(160);
  auto* layout = new QFormLayout(ContentPanel());
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setHorizontalSpacing(12);
  layout->addRow(FLabel_CardNo, FEdit_CardNo);
  layout->addRow(FLabel_UserCode, FCB_UserCode);
  SafeConnect(FEdit_CardNo, &QLineEdit::editingFinished, this,
              &TAccessCardInputForm::Edit_CardNoExit);
  ApplyLanguage();
}

// Hiding the dialog in its base's destructor takes the focus from the box, which finishes its
// editing; by then this part of the form is gone, so the box must no longer reach it.
TAccessCardInputForm::~TAccessCardInputForm() {
  FEdit_CardNo->disconnect(this);
}

void TAccessCardInputForm::ApplyLanguage() {
  TCardScanForm::ApplyLanguage();
  setWindowTitle(LangText("Title_InputCard"));
  FLabel_CardNo->setText(LangText("Label_CardNo"));
  FLabel_UserCode->setText(LangText("Label_UserCode"));
  FitButtons(this);
}

void TAccessCardInputForm::Edit_CardNoExit() {
  FEdit_CardNo->setText(CutCardNo(FEdit_CardNo->text()));
}

void TAccessCardInputForm::Btn_OKClick() {
  const bool added = RunOK([this] {
    const QString cardNo = FEdit_CardNo->text().trimmed();
    // An empty box would reach the station as a request that cannot be packed.
    if (const TOpMessage* problem = CheckEnteredCardNo(cardNo, FMCard_Add, FMCard_Del)) {
      // A refused number is thrown with the cause Refused, so the station is never asked and the
      // dialog stays open.
      throw EDeviceOpError(*problem, EDeviceOpError::TCause::Refused);
    }
    // The user code sent is the list's text, such as "07".
    AddDeviceCard(Link(), cardNo, FCB_UserCode->currentText());
  });
  if (added) {
    ShowInfo(LangText("APP_CardAddToDevice"));
    accept();
  }
}

void TAccessCardInputForm::CardRead(const QString& cardNo) {
  FEdit_CardNo->setText(cardNo);
  // With the focus in the box, leaving it later runs Edit_CardNoExit on the number that was read.
  FEdit_CardNo->setFocus();
}
