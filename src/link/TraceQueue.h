#pragma once

#include <memory>
#include <mutex>
#include <vector>

#include "protocol/DiagCommands.h"

using TTraceItems = std::vector<std::unique_ptr<TDeviceCmd_91_R>>;

// Bus trace records received while tracing, owned here until the trace page takes them.
class TTraceQueue {
 public:
  void Append(std::unique_ptr<TDeviceCmd_91_R> record);
  // Every queued record, oldest first; the queue is emptied.
  TTraceItems Take();
  void Clear();

 private:
  std::mutex FMutex;
  TTraceItems FItems;
};
