#pragma once

#include <QtGlobal>

#include "link/CmdExecuteResult.h"
#include "protocol/DeviceCmd.h"

// What the device operations need of the link to the door station; the communication
// thread provides it in the program, a fake in tests.
class IDeviceLink {
 public:
  virtual ~IDeviceLink() = default;

  // Sends a packed request and waits for its outcome.
  virtual TCmdExecuteResult Execute(const TBaseDeviceCmd& cmd) = 0;
  // The same, sent only to the station of that LinkCount(); else it fails unsent with
  // LinkChanged. A link that cannot tell stations apart sends it as Execute does.
  virtual TCmdExecuteResult ExecuteFor(const TBaseDeviceCmd& cmd, quint64 linkCount) {
    (void)linkCount;
    return Execute(cmd);
  }
  // A door station of the supported model answers on the link.
  virtual bool Linked() const = 0;
  // The linked station's parameter version, "0" when none is linked.
  virtual quint8 ParamVer() const = 0;
  // How often a station has come onto the link; a link that cannot tell stays at 0.
  virtual quint64 LinkCount() const { return 0; }
};
