#pragma once

#include <QByteArray>

#include "protocol/DeviceCmd.h"

// A request builds its whole payload before it replaces the old one, and the old one is
// dropped first: a field that cannot be encoded throws EEncodeError and leaves an empty
// payload, so nothing half-built or stale can be sent.
template <class Self, class Base = TBaseDeviceCmd>
class TRequestCmdOf : public TDeviceCmdOf<Self, Base> {
 public:
  void DoPacking() final {
    this->FCmdData.clear();
    this->FCmdData = Pack();
  }

 protected:
  virtual QByteArray Pack() = 0;
  QByteArray VersionByte() const { return QByteArray(1, static_cast<char>(this->FParamVer)); }
};

// A request whose payload is the parameter-version byte alone.
template <class Self>
class TVersionOnlyCmdOf : public TRequestCmdOf<Self> {
 protected:
  QByteArray Pack() override { return this->VersionByte(); }
};
