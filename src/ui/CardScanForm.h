#pragma once

#include <functional>

#include "gui/BaseBoxForm.h"

class IDeviceLink;
class QTimer;

// Base of the card dialogs that take card numbers from the station's own reader: while the
// dialog is shown, ScanTimer polls the reader and hands each card read to CardRead.
class TCardScanForm : public TBaseBoxForm {
  Q_OBJECT

 public:
  TCardScanForm(QWidget* owner, IDeviceLink& link);

  QTimer* ScanTimer() const { return FScanTimer; }

  // Starts card reading and the timer, unless the timer already runs.
  void FormActivate();
  // One poll of the reader; does nothing without a linked station or during an exchange.
  void ScanTimerTimer();

 protected:
  void showEvent(QShowEvent* event) override;
  // A hidden dialog does not poll the station.
  void hideEvent(QHideEvent* event) override;
  // A card the reader reported, after reading was started again.
  virtual void CardRead(const QString& cardNo) = 0;

  IDeviceLink& Link() const { return FLink; }
  // Runs the OK handling with the timer off; when it ends in an error (shown here) the
  // timer runs again and the dialog stays open. True when it ended without an error.
  bool RunOK(const std::function<void()>& action);

 private:
  // Asks the station to capture cards; an error box when it does not acknowledge.
  void StartReading();

  IDeviceLink& FLink;
  QTimer* FScanTimer;
};
