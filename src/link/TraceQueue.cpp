/*
 * Passes trace records between threads under one mutex: Append adds a record, and Take swaps the
 * whole vector out.
 */
#include "link/TraceQueue.h"

void TTraceQueue::Append(std::unique_ptr<TDeviceCmd_91_R> record) {
  std::lock_guard lock(FMutex);
  FItems.push_back(std::move(record));
}

TTraceItems TTraceQueue::Take() {
  TTraceItems items;
  std::lock_guard lock(FMutex);
  items.swap(FItems);
  return items;
}

void TTraceQueue::Clear() {
  TTraceItems items = Take();  // destroyed outside the lock
}
