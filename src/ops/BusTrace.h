#pragma once

#include <QString>
#include <QTime>

#include "ops/BusLink.h"

// The bus trace: the door station forwards every transfer it sees on the bus as a trace
// record while a trace runs; the communication thread queues the records.

// Sends the start request (its outcome is not examined: the station may start without
// acknowledging), drops records left from an earlier trace, then keeps the new ones.
void StartTrace(IBusLink& link);

struct TTraceStop {
  bool Acknowledged = false;
  // The records of this trace still queued when it stopped, oldest first.
  TTraceItems Rest;
};

// Stops keeping records, then asks the station to stop. Records queued up to then belong to
// this trace and are handed back, whether or not the station acknowledged; the queue is left
// empty, so none of them can turn up in a next trace.
TTraceStop StopTrace(IBusLink& link);

// The status of a record as the trace shows it: the station reports "0" for a transfer that
// succeeded.
bool TraceTransferSucceeded(const TDeviceCmd_91_R& record);
