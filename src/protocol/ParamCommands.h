#pragma once

#include <QString>

#include "protocol/DeviceCmd.h"

// Read the model. The link thread sends the fixed model query frame instead of packing this.
class TDeviceCmd_37_S : public TDeviceCmdOf<TDeviceCmd_37_S> {
 public:
  void DoPacking() override;
};

class TDeviceCmd_37_R : public TDeviceCmdOf<TDeviceCmd_37_R> {
 public:
  void DoParse() override;
  // Model text, trimmed; the supported station's begins with "VKD27S".
  const QString& Modal() const { return FModal; }

 private:
  QString FModal;
};
