#pragma once

#include "ops/BusLink.h"

class IWorkFrameHost;
class TRS485CommThread;

// The work frame's link to the door station: its host's communication thread. An exchange
// runs while the window keeps painting and drops input (see BusyState.h). Without a running
// thread nothing is linked and every exchange fails.
class TFrameLink : public IBusLink {
 public:
  explicit TFrameLink(const IWorkFrameHost& host) : FHost(host) {}

  TCmdExecuteResult Execute(const TBaseDeviceCmd& cmd) override { return ExecuteFor(cmd, 0); }
  TCmdExecuteResult ExecuteFor(const TBaseDeviceCmd& cmd, quint64 linkCount) override;
  bool Linked() const override;
  quint8 ParamVer() const override;
  quint64 LinkCount() const override;
  void SetDetectDev(bool on) override;
  void SetTracing(bool on) override;
  TTraceItems TakeTraceItems() override;
  void ClearTraceItems() override;

 private:
  TRS485CommThread* Thread() const;

  const IWorkFrameHost& FHost;
};
