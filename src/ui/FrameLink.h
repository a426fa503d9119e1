#pragma once

#include "ops/DeviceLink.h"

class IWorkFrameHost;

// The work frame's link to the door station: its host's communication thread. An exchange
// runs while the window keeps painting and drops input (see BusyState.h). Without a running
// thread nothing is linked and every exchange fails.
class TFrameLink : public IDeviceLink {
 public:
  explicit TFrameLink(const IWorkFrameHost& host) : FHost(host) {}

  TCmdExecuteResult Execute(const TBaseDeviceCmd& cmd) override;
  bool Linked() const override;
  quint8 ParamVer() const override;

 private:
  const IWorkFrameHost& FHost;
};
