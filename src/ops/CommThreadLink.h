#pragma once

#include "link/RS485CommThread.h"
#include "ops/DeviceLink.h"

// The device link over the communication thread.
class TCommThreadLink : public IDeviceLink {
 public:
  explicit TCommThreadLink(TRS485CommThread& thread) : FThread(thread) {}

  TCmdExecuteResult Execute(const TBaseDeviceCmd& cmd) override;
  // Linked, and the station reported a model beginning with "VKD27S".
  bool Linked() const override;
  quint8 ParamVer() const override;

 private:
  TRS485CommThread& FThread;
};
