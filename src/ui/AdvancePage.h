#pragma once

class QComboBox;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTabWidget;
class QWidget;
class TDevice_VKD27S;

// The Advance page: advanced parameters on two tabs, and the station's counters.
struct TAdvancePage {
  QComboBox* CB_DoorplateMode = nullptr;
  QComboBox* CB_ToneSelect = nullptr;  // items: tone names read from the station
  QSpinBox* Edit_ToneVolume = nullptr;
  QComboBox* CB_DateMode = nullptr;
  QComboBox* CB_TimeMode = nullptr;
  QComboBox* CB_WorkingMode = nullptr;
  QComboBox* CB_Language = nullptr;  // items: language names read from the station
  QLineEdit* Edit_Address = nullptr;
  QLineEdit* Edit_UnlockCode1 = nullptr;
  QLineEdit* Edit_UnlockCode2 = nullptr;
  QLineEdit* Edit_InputMode = nullptr;
  QComboBox* Edit_RoomTableMode = nullptr;
  QLineEdit* Edit_CallCount = nullptr;
  QLineEdit* Edit_SuccCallCount = nullptr;
  QLineEdit* Edit_UnlockCount = nullptr;
  QComboBox* CB_QX_DCC = nullptr;
  QTabWidget* AdvOfficePager1 = nullptr;
  QPushButton* Btn_ResetAdvParams = nullptr;
  QPushButton* Btn_AdvParameterDownload = nullptr;

  void Build(QWidget* page);
  void ApplyLanguage(QWidget* page);
  // Calls changed whenever an editable value changes.
  template <class F>
  void OnChange(QWidget* receiver, F changed);

  // The defaults of "Restore To Default": language, codes, input mode, room table mode,
  // address and counters stay as they are.
  void RestoreDefaults();
  void Show(const TDevice_VKD27S& device);
  // Everything but the address and the counters. A list without a chosen item (the tone and
  // language lists before the first Upload) keeps the device's value.
  void Collect(TDevice_VKD27S& device);
};

#include <QComboBox>
#include <QLineEdit>
#include <QSpinBox>

template <class F>
void TAdvancePage::OnChange(QWidget* receiver, F changed) {
  for (QComboBox* box : {CB_DoorplateMode, CB_ToneSelect, CB_DateMode, CB_TimeMode, CB_WorkingMode,
                         CB_Language, Edit_RoomTableMode, CB_QX_DCC}) {
    QObject::connect(box, &QComboBox::currentIndexChanged, receiver, changed);
  }
  QObject::connect(Edit_ToneVolume, &QSpinBox::valueChanged, receiver, changed);
  for (QLineEdit* edit : {Edit_UnlockCode1, Edit_UnlockCode2, Edit_InputMode}) {
    QObject::connect(edit, &QLineEdit::textChanged, receiver, changed);
  }
}
