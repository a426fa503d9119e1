#pragma once

#include <functional>
#include <optional>

#include "ui/EntryCheck.h"

class QComboBox;
class QObject;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QWidget;
class TDevice_VKD27S;

// The Advance page: advanced parameters on two tabs, and the station's counters.
struct TAdvancePage {
  QComboBox* CB_DoorplateMode = nullptr;
  QComboBox* CB_ToneSelect = nullptr;  // items: tone names read from the station
  TNumberBox* Edit_ToneVolume = nullptr;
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
  void OnChange(QObject* receiver, const std::function<void()>& changed);

  // The defaults of "Restore To Default": language, codes, input mode, room table mode,
  // address and counters stay as they are.
  void RestoreDefaults();
  void Show(const TDevice_VKD27S& device);
  // The first entry the station would not take: the tone volume out of range, an unlock
  // code or the input mode not all digits of its width.
  std::optional<TEntryProblem> Check() const;
  // The same for the tone volume alone, the one number a device file keeps.
  std::optional<TEntryProblem> CheckToneVolume() const;
  // Everything but the address and the counters. A list without a chosen item (the tone and
  // language lists before the first Upload) keeps the device's value.
  void Collect(TDevice_VKD27S& device);
};
