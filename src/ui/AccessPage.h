#pragma once

class QLabel;
class QPushButton;
class QTabWidget;
class QWidget;

// The Access Control page: a pager with the "Device Operation" sub-page, whose seven
// buttons act directly on the station's card store, and the "File Operation" sub-page.
struct TAccessPage {
  static constexpr int kDevicePage = 0;
  static constexpr int kFilePage = 1;

  QTabWidget* AccessPager = nullptr;
  QWidget* AccessPager_Device = nullptr;
  QWidget* AccessPager_File = nullptr;
  QPushButton* Btn_BackupAccess = nullptr;
  QPushButton* Btn_RestoreAccess = nullptr;
  QPushButton* Btn_AddAccess = nullptr;
  QPushButton* Btn_DeleteAccess = nullptr;
  QPushButton* Btn_SettingManangerCard = nullptr;
  QPushButton* Btn_ViewCard = nullptr;
  QPushButton* Btn_ClearCard = nullptr;
  QPushButton* Btn_RestoreBackup = nullptr;  // a restore from the automatic backups

  void Build(QWidget* page);
  void ApplyLanguage(QWidget* page);
};
