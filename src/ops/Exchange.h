#pragma once

#include <memory>

#include "ops/DeviceLink.h"
#include "ops/DeviceOpError.h"

// One request to the station and its outcome; every failure is the error stop `failure`.
// The request is packed by the caller (the clock write packs with its own time).

// Waits for the data reply and returns it; a reply of another class counts as a failure.
template <class R>
std::unique_ptr<R> ReadReply(IDeviceLink& link, TBaseDeviceCmd& request, const TOpMessage& failure);

// Waits for the acknowledgement only.
void WriteRequest(IDeviceLink& link, const TBaseDeviceCmd& request, const TOpMessage& failure);

// Implementation.

std::unique_ptr<TBaseDeviceCmd> ReadAnyReply(IDeviceLink& link, TBaseDeviceCmd& request,
                                             const TOpMessage& failure);

template <class R>
std::unique_ptr<R> ReadReply(IDeviceLink& link, TBaseDeviceCmd& request,
                             const TOpMessage& failure) {
  std::unique_ptr<TBaseDeviceCmd> reply = ReadAnyReply(link, request, failure);
  if (dynamic_cast<R*>(reply.get()) == nullptr) {
    throw EDeviceOpError(failure, EDeviceOpError::TCause::Reply);
  }
  return std::unique_ptr<R>(static_cast<R*>(reply.release()));
}
