/*
 * Polls the station's card reader while a card dialog is shown. Showing starts card capture and
 * the timer, and hiding stops the timer. Each tick asks the reader for a card inside a quiet busy
 * scope, and a card found restarts capture before CardRead gets it. RunOK pauses polling around
 * the OK action and resumes it only when that action throws.
 */
#include "ui/CardScanForm.h"

#include <QScopeGuard>
#include <QTimer>

#include "gui/MessageBoxes.h"
#include "gui/SafeConnect.h"
#include "lang/LanguageStr.h"
#include "ops/CardOps.h"
#include "ops/DeviceOpError.h"
#include "ui/BusyState.h"
#include "ui/ErrorText.h"

namespace {
constexpr int kScanIntervalMs = 200;
}

TCardScanForm::TCardScanForm(QWidget* owner, IDeviceLink& link)
    : TBaseBoxForm(owner), FLink(link), FScanTimer(new QTimer(this)) {
  FScanTimer->setObjectName(QStringLiteral("ScanTimer"));
  FScanTimer->setInterval(kScanIntervalMs);
  SafeConnect(FScanTimer, &QTimer::timeout, this, &TCardScanForm::ScanTimerTimer);
}

void TCardScanForm::showEvent(QShowEvent* event) {
  TBaseBoxForm::showEvent(event);
  RunGuarded([this] { FormActivate(); });
}

void TCardScanForm::hideEvent(QHideEvent* event) {
  FScanTimer->stop();
  TBaseBoxForm::hideEvent(event);
}

void TCardScanForm::FormActivate() {
  if (!FScanTimer->isActive()) {
    StartReading();
    FScanTimer->start();
  }
}

void TCardScanForm::StartReading() {
  if (!FLink.Linked()) {
    return;
  }
  bool started = false;
  {
    const TBusyScope quiet(TBusyLook::Quiet);  // keys typed meanwhile wait for the box
    started = StartCardScan(FLink);
  }
  if (!started) {
    ShowError(LangText(OpMsg::kCommError.Key));
  }
}

void TCardScanForm::ScanTimerTimer() {
  // A tick that falls during another exchange is skipped, not queued, so two exchanges never
  // overlap.
  if (!FLink.Linked() || ExchangeRunning()) {
    return;
  }
  // Stopping first keeps the timer from firing again while this tick runs. The guard restarts it
  // however the tick ends, also when the poll throws.
  FScanTimer->stop();
  const auto restart = qScopeGuard([this] { FScanTimer->start(); });
  const QString cardNo = [this] {
    // The user did not ask for this poll: what they type meanwhile waits, in order, instead
    // of being thrown away as during an operation they started.
    const TBusyScope quiet(TBusyLook::Quiet);
    return PollCardReader(FLink);
  }();
  if (!cardNo.isEmpty()) {
    StartReading();
    CardRead(cardNo);
  }
}

bool TCardScanForm::RunOK(const std::function<void()>& action) {
  FScanTimer->stop();
  try {
    action();
    return true;
  } catch (const EVkdError& error) {
    // Only the error path restarts polling. After a successful action the timer is left stopped.
    FScanTimer->start();
    ShowError(ErrorText(error));
  }
  return false;
}
