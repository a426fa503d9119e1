#pragma once

#include "app/BaseFrame.h"

class QCheckBox;
class QLabel;
class QTabWidget;
class QTimer;
class QWidget;

// The working area of the main window: the paged editor of one door station. The main
// window creates one, drives it through the public operations below and shows the link
// state on its Information page.
class TDefDeviceWorkFrame : public TBaseFrame {
  Q_OBJECT

 public:
  explicit TDefDeviceWorkFrame(QWidget* owner);

  void ApplyLanguage() override;

  // Device file operations. A cancelled save dialog abandons the calling operation silently.
  void NewDevice();
  void LoadFromFile();
  void Save();
  void SaveAs();

  // A door station of the right model answered for the first time since it was linked.
  void CheckNewDevice();
  // Shows "Unknown" in every identity label of the Information page.
  void ClearDevInfo();
  // Asks to save a changed card list; Cancel abandons the calling operation silently.
  void QuerySaveAccessFile();

  // The device data has been edited since it was created, loaded or saved.
  bool DataChanged() const { return FDataChanged; }

  QTabWidget* WorkPage() const { return FWorkPage; }
  QLabel* Label_PDevLink() const { return FLabel_PDevLink; }
  QLabel* Label_PDevUnLink() const { return FLabel_PDevUnLink; }
  QTimer* ScanTimer() const { return FScanTimer; }
  QCheckBox* Chk_ScanFromDevice() const { return FChk_ScanFromDevice; }

 private:
  void BuildPages();
  void BuildInfoPage(QWidget* page);

  bool FDataChanged = false;
  QTabWidget* FWorkPage;
  QLabel* FLabel_PDevLink = nullptr;
  QLabel* FLabel_PDevUnLink = nullptr;
  QCheckBox* FChk_ScanFromDevice = nullptr;
  QTimer* FScanTimer;
};
