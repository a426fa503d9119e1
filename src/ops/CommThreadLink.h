/*
 * Adapts TRS485CommThread to IBusLink. Every call is forwarded to the thread, which is held by
 * reference and not owned, so the thread must outlive the link.
 */
#pragma once

#include "link/RS485CommThread.h"
#include "ops/BusLink.h"

// The device link over the communication thread.
class TCommThreadLink : public IBusLink {
 public:
  explicit TCommThreadLink(TRS485CommThread& thread) : FThread(thread) {}

  TCmdExecuteResult Execute(const TBaseDeviceCmd& cmd) override;
  // The linkCount is passed to the thread unchanged.
  TCmdExecuteResult ExecuteFor(const TBaseDeviceCmd& cmd, quint64 linkCount) override {
    return FThread.ExecuteCommand(cmd, linkCount);
  }
  // Linked, and the station reported a model beginning with "VKD27S".
  bool Linked() const override;
  quint8 ParamVer() const override;
  quint64 LinkCount() const override { return FThread.LinkCount(); }

  void SetDetectDev(bool on) override { FThread.SetDetectDev(on); }
  void SetTracing(bool on) override { FThread.SetTracing(on); }
  TTraceItems TakeTraceItems() override { return FThread.TakeTraceItems(); }
  void ClearTraceItems() override { FThread.ClearTraceItems(); }

 private:
  // Since this is a reference, the link is bound to one thread for its whole life.
  TRS485CommThread& FThread;
};
