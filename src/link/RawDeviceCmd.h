#pragma once

#include <QByteArray>

#include "protocol/DeviceCmd.h"

// A request given as its code and whole payload (version byte included), for tools that
// speak to the station below the command classes.
class TRawDeviceCmd : public TBaseDeviceCmd {
 public:
  TRawDeviceCmd(quint8 code, const QByteArray& payload, bool wantReturn) {
    FCmdCode = code;
    FCmdData = payload;
    FWantReturnData = wantReturn;
    if (!payload.isEmpty()) {
      FParamVer = static_cast<quint8>(payload.at(0));
    }
  }
};
