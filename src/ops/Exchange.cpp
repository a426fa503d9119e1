/*
 * ReadAnyReply turns a failed exchange into a Link stop and a successful exchange without a reply
 * into a Reply stop; WriteRequest checks only that the exchange succeeded.
 */
#include "ops/Exchange.h"

std::unique_ptr<TBaseDeviceCmd> ReadAnyReply(IDeviceLink& link, TBaseDeviceCmd& request,
                                             const TOpMessage& failure) {
  // Set on the caller's request after packing, which is why the request is taken non-const.
  request.SetWantReturnData(true);
  TCmdExecuteResult result = link.Execute(request);
  if (!result.ExecuteSucc) {
    throw EDeviceOpError(failure, EDeviceOpError::TCause::Link);
  }
  if (!result.ReturnCmd) {
    throw EDeviceOpError(failure, EDeviceOpError::TCause::Reply);
  }
  return std::move(result.ReturnCmd);
}

void WriteRequest(IDeviceLink& link, const TBaseDeviceCmd& request, const TOpMessage& failure) {
  if (!link.Execute(request).ExecuteSucc) {
    throw EDeviceOpError(failure, EDeviceOpError::TCause::Link);
  }
}
