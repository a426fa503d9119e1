#pragma once

#include <QString>
#include <QStringList>
#include <functional>

#include "gui/BaseBoxForm.h"

class QComboBox;
class QLabel;
class QPushButton;
class QSpinBox;

// The serial port dialog. Edit_ComPort lists COM1 to COM12 with the device each stands for,
// then the serial devices present; a device path or a serial server (tcp://HOST:PORT,
// rfc2217://HOST:PORT) may also be typed. OK stores the choice in
// the port settings (the caller writes Config.xml); Cancel changes nothing. Below the list
// stand the facts of the chosen device: its stable name, USB identity, whether this user may
// open it (and how to mend it when not) and whether another program holds it.
class TCommSettingForm final : public TBaseBoxForm {
  Q_OBJECT

 public:
  explicit TCommSettingForm(QWidget* owner);
  ~TCommSettingForm() override;

  void ApplyLanguage() override;

  QComboBox* Edit_ComPort() const { return FEdit_ComPort; }
  QLabel* Label_PortFacts() const { return FLabel_PortFacts; }
  // The device this program itself has open, so its own hold is not taken for another's.
  void SetOwnPort(const QString& device);

  // Search: asks every free serial port for a station, side by side, showing the progress,
  // and selects the first port where one answers.
  void Btn_SearchClick();
  QPushButton* Btn_Search() const { return FBtn_Search; }
  QLabel* Label_SearchState() const { return FLabel_SearchState; }
  // The ports Search asks; the free serial devices unless set.
  void SetSearchPorts(std::function<QStringList()> ports) { FSearchPorts = std::move(ports); }

 protected:
  void Btn_OKClick() override;

 private:
  struct TChoice {
    int PortNum = 0;     // 1 and up when a COM number was chosen
    QString DevicePath;  // when a device was chosen by path, or a serial server by name
  };
  void FillPortList();
  void SelectStoredPort();
  bool ReadChoice(TChoice& choice) const;
  // The device the chosen or typed port stands for; empty when the text names none.
  QString SelectedDevice() const;
  void ShowPortFacts();
  void ShowServerFacts(const QString& name);

  QLabel* FLabel_ComPort;
  QComboBox* FEdit_ComPort;
  QLabel* FLabel_BaudRate;
  QSpinBox* FEdit_BaudRate;
  QLabel* FLabel_PortFacts;
  QPushButton* FBtn_Search;
  QLabel* FLabel_SearchState;
  QString FOwnPort;
  std::function<QStringList()> FSearchPorts;
};
