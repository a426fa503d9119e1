#pragma once

#include "ui/CardScanForm.h"

class QComboBox;
class QLabel;
class QLineEdit;

// "Input Card": adds one user card to the station, typed or read at the station's reader.
// OK closes the dialog only after the card was added.
class TAccessCardInputForm : public TCardScanForm {
  Q_OBJECT

 public:
  // The master cards are those last read from the station; a user card may not use them.
  TAccessCardInputForm(QWidget* owner, IDeviceLink& link, QString mcardAdd, QString mcardDel);
  ~TAccessCardInputForm() override;

  void ApplyLanguage() override;

  QLineEdit* Edit_CardNo() const { return FEdit_CardNo; }
  QComboBox* CB_UserCode() const { return FCB_UserCode; }

  // Leaving the card number box: no blanks around it, at most its last 8 characters.
  void Edit_CardNoExit();

 protected:
  void Btn_OKClick() override;
  void CardRead(const QString& cardNo) override;

 private:
  QString FMCard_Add;
  QString FMCard_Del;
  QLabel* FLabel_CardNo;
  QLineEdit* FEdit_CardNo;
  QLabel* FLabel_UserCode;
  QComboBox* FCB_UserCode;
};
