// The device file reader; what it accepts goes into a device and is written out again.
#include <QDateTime>

#include "FuzzTarget.h"
#include "common/Errors.h"
#include "device/DeviceFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  try {
    TDeviceFileContent content =
        TDeviceFileContent::FromBytes(FuzzBytes(data, size), QStringLiteral("fuzz.ddx"));
    TDevice_VKD27S device;
    content.ApplyTo(device);
    BuildDeviceFile(device, QDateTime::fromSecsSinceEpoch(0));
  } catch (const EVkdError&) {
  }
  return 0;
}
