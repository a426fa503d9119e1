#include "ops/BusTrace.h"

#include <iterator>

#include "protocol/DiagCommands.h"

namespace {

constexpr int kStopTimeOutMs = 500;
constexpr int kStopRequests = 3;
constexpr int kTransferSucceeded = '0';

void MoveInto(TTraceItems& to, TTraceItems from) {
  to.insert(to.end(), std::make_move_iterator(from.begin()), std::make_move_iterator(from.end()));
}

}  // namespace

void StartTrace(IBusLink& link) {
  TDeviceCmd_90_S request;
  request.DoPacking();
  link.Execute(request);
  link.ClearTraceItems();
  link.SetTracing(true);
}

TTraceStop StopTrace(IBusLink& link) {
  link.SetTracing(false);
  TTraceStop stop;
  // What arrived since the last drain is bus traffic of this trace: keep it for the caller.
  stop.Rest = link.TakeTraceItems();
  TDeviceCmd_92_S request;
  request.SetTimeOutLen(kStopTimeOutMs);
  request.DoPacking();
  // One request's time-out leaves room for two attempts only; repeating it lets the stop
  // survive as many lost acknowledgements as any other command. Stopping twice is harmless.
  for (int i = 0; i < kStopRequests && !stop.Acknowledged; ++i) {
    stop.Acknowledged = link.Execute(request).ExecuteSucc;
  }
  // A record the thread was queueing as the flag went off lands after the first take; the
  // exchange has run through the thread's loop since, so nothing more can come.
  MoveInto(stop.Rest, link.TakeTraceItems());
  return stop;
}

bool TraceTransferSucceeded(const TDeviceCmd_91_R& record) {
  return record.TransSucc() == kTransferSucceeded;
}
