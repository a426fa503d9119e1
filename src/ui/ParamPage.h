#pragma once

#include <functional>
#include <optional>

#include "ui/EntryCheck.h"

class QComboBox;
class QObject;
class QPushButton;
class QWidget;
class TDevice_VKD27S;

// The Parameter page: the door station's basic timing and monitor options.
struct TParamPage {
  TNumberBox* Edit_MonTime = nullptr;
  TNumberBox* Edit_WaitTime = nullptr;
  TNumberBox* Edit_TalkTime = nullptr;
  TNumberBox* Edit_UnlockTime = nullptr;
  QComboBox* CB_MonSpeak = nullptr;
  QComboBox* CB_MonUnlock = nullptr;
  QComboBox* CB_UnlockRelay = nullptr;
  QPushButton* Btn_ResetParams = nullptr;
  QPushButton* Btn_ParameterDownload = nullptr;

  void Build(QWidget* page);
  void ApplyLanguage(QWidget* page);
  // Calls changed whenever an editor's value changes.
  void OnChange(QObject* receiver, const std::function<void()>& changed);

  // The defaults of "Restore To Default"; the device object is not touched.
  void RestoreDefaults();
  void Show(const TDevice_VKD27S& device);
  // The first number box whose value the station does not take.
  std::optional<TEntryProblem> Check() const;
  // Commits text still being typed first. A list without a chosen item keeps the device's
  // value, so no index of -1 is ever stored.
  void Collect(TDevice_VKD27S& device);
};
