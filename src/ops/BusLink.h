#pragma once

#include "link/TraceQueue.h"
#include "ops/DeviceLink.h"

// The link as the bus checks and the bus trace need it: besides the exchanges, the
// communication thread's link checks and its trace queue.
class IBusLink : public IDeviceLink {
 public:
  // Link probes and model queries; off while a range of indoor stations is checked.
  virtual void SetDetectDev(bool on) = 0;
  // Keep the trace records the station sends.
  virtual void SetTracing(bool on) = 0;
  // Every queued trace record, oldest first; the queue is emptied.
  virtual TTraceItems TakeTraceItems() = 0;
  virtual void ClearTraceItems() = 0;
};
