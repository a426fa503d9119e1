// Every reply class of the registry: the first byte picks the code, the rest is the payload.
// A malformed payload may only raise the core's own errors.
#include "FuzzTarget.h"
#include "common/Errors.h"
#include "protocol/DeviceCmd.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) {
    return 0;
  }
  const TDeviceCmdClass cls =
      TDeviceCmdManager::Instance().GetCmdClass(QStringLiteral("R"), data[0]);
  if (cls == nullptr || cls->Create == nullptr) {
    return 0;
  }
  const std::unique_ptr<TBaseDeviceCmd> reply = cls->Create();
  reply->SetCmdCode(data[0]);
  reply->SetCmdData(FuzzBytes(data + 1, size - 1));
  try {
    reply->DoParse();
  } catch (const EVkdError&) {
  }
  return 0;
}
