#pragma once

#include "ui/CardScanForm.h"

class QLabel;
class QLineEdit;

// "Setting Manage Card": shows and sets the station's two master cards; a card read at the
// station's reader goes into the box that has the focus.
class TMCardSettingForm : public TCardScanForm {
  Q_OBJECT

 public:
  TMCardSettingForm(QWidget* owner, IDeviceLink& link);

  void ApplyLanguage() override;

  QLineEdit* Edit_CardAdd() const { return FEdit_CardAdd; }
  QLineEdit* Edit_CardDel() const { return FEdit_CardDel; }

 protected:
  void Btn_OKClick() override;
  void CardRead(const QString& cardNo) override;

 private:
  QLabel* FLabel_MCardAdd;
  QLineEdit* FEdit_CardAdd;
  QLabel* FLabel_MCardDelete;
  QLineEdit* FEdit_CardDel;
};
