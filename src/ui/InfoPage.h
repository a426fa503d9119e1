#pragma once

#include <array>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

// The Information page: the door station's identity, the link state and the installer's
// two tags.
struct TInfoPage {
  QLabel* Label_Model = nullptr;
  QLabel* Label_HDVer = nullptr;
  QLabel* Label_SoftVer = nullptr;
  QLabel* Label_AccessControl = nullptr;
  QLabel* Label_AccessCardNumber = nullptr;
  QLabel* Label_WorkVoltage = nullptr;
  QLabel* Label_PDevLink = nullptr;
  QLabel* Label_PDevUnLink = nullptr;
  QLineEdit* Edit_ProjectName = nullptr;
  QLineEdit* Edit_DeviceName = nullptr;
  QPushButton* Btn_ClearTags = nullptr;
  QPushButton* Btn_DownloadTags = nullptr;

  void Build(QWidget* page);
  void ApplyLanguage(QWidget* page);
  // Every identity value label, for writing "Unknown" into all of them.
  std::array<QLabel*, 6> IdentityLabels() const {
    return {
        Label_Model,      Label_HDVer, Label_SoftVer, Label_AccessControl, Label_AccessCardNumber,
        Label_WorkVoltage};
  }
};
