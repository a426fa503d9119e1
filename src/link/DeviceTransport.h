#pragma once

#include <QString>

#include "link/LinkTransport.h"

// A local serial device: locked and in the terminal's exclusive mode while open, so no other
// program (locking or not) can open it.
class TDeviceTransport : public TLinkTransport {
 public:
  explicit TDeviceTransport(QString device) : FDevice(std::move(device)) {}
  ~TDeviceTransport() override;
  TDeviceTransport(const TDeviceTransport&) = delete;
  TDeviceTransport& operator=(const TDeviceTransport&) = delete;

  EOpenStep Begin(quint32 baud) override;
  int Fd() const override { return FFd; }
  EPortError Error() const override { return FError; }
  bool Read(QByteArray& into) override;
  bool Write(const QByteArray& bytes, int waitMs) override;

 private:
  EOpenStep Fail(EPortError error);
  void Close();

  QString FDevice;
  int FFd = -1;
  EPortError FError = EPortError::None;
};
