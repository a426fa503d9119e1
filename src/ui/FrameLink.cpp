/*
 * Connects the frame to the host's RS-485 communication thread, asking the host for the thread on
 * each call. With no thread, calls do nothing or return an empty, zero or timed-out result. The
 * linked state and parameter version come from the host itself.
 */
#include "ui/FrameLink.h"

#include <chrono>
#include <future>

#include "link/RS485CommThread.h"
#include "ui/BusyState.h"
#include "ui/WorkFrameHost.h"

TCmdExecuteResult TFrameLink::ExecuteFor(const TBaseDeviceCmd& cmd, quint64 linkCount) {
  TRS485CommThread* thread = Thread();
  if (thread == nullptr) {
    TCmdExecuteResult failed;
    failed.ExecuteTimeOut = true;
    return failed;
  }
  const TBusyScope busy;
  // ExecuteCommand blocks until the outcome; waiting for it here instead keeps the window
  // alive. The request outlives the wait, so the worker may use it by reference.
  auto outcome = std::async(std::launch::async, [thread, &cmd, linkCount] {
    return thread->ExecuteCommand(cmd, linkCount);
  });
  // The future is polled every 10 ms with events pumped between polls, so the window keeps drawing
  // while the worker waits on the command.
  while (outcome.wait_for(std::chrono::milliseconds(10)) != std::future_status::ready) {
    PumpEvents();
  }
  return outcome.get();
}

bool TFrameLink::Linked() const {
  return FHost.DeviceLinked();
}

quint8 TFrameLink::ParamVer() const {
  return FHost.ParamVer();
}

quint64 TFrameLink::LinkCount() const {
  const TRS485CommThread* thread = Thread();
  return thread != nullptr ? thread->LinkCount() : 0;
}

TRS485CommThread* TFrameLink::Thread() const {
  return FHost.CommThread();
}

void TFrameLink::SetDetectDev(bool on) {
  if (TRS485CommThread* thread = Thread()) {
    thread->SetDetectDev(on);
  }
}

void TFrameLink::SetTracing(bool on) {
  if (TRS485CommThread* thread = Thread()) {
    thread->SetTracing(on);
  }
}

TTraceItems TFrameLink::TakeTraceItems() {
  TRS485CommThread* thread = Thread();
  return thread != nullptr ? thread->TakeTraceItems() : TTraceItems{};
}

void TFrameLink::ClearTraceItems() {
  if (TRS485CommThread* thread = Thread()) {
    thread->ClearTraceItems();
  }
}
