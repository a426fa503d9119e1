#pragma once

#include "link/LinkTransport.h"
#include "link/TcpConnector.h"

struct TPortAddress;

// A serial server that passes the bytes as they are (raw TCP). Its line settings are the
// server's own; the connection is the port.
class TTcpTransport : public TLinkTransport {
 public:
  explicit TTcpTransport(const TPortAddress& address);
  ~TTcpTransport() override;
  TTcpTransport(const TTcpTransport&) = delete;
  TTcpTransport& operator=(const TTcpTransport&) = delete;

  EOpenStep Begin(quint32 baud) override;
  EOpenStep Continue() override;
  int Fd() const override { return FFd >= 0 ? FFd : FConnector.Fd(); }
  EPortError Error() const override { return FConnector.Error(); }
  bool Read(QByteArray& into) override;
  bool Write(const QByteArray& bytes, int waitMs) override;
  bool IsNetwork() const override { return true; }
  // Room for 50 ms of round trip and a server that forwards in batches, with margin.
  int DelaySlackMs() const override { return 100; }

 protected:
  // The connection stands: a protocol on top starts here.
  virtual void Connected(quint32 baud) { (void)baud; }
  // What the server sent now, as it came; false when the connection is gone.
  bool ReadSocket(QByteArray& into);
  bool WriteSocket(const QByteArray& bytes, int waitMs);

 private:
  EOpenStep Finish(EOpenStep step);

  TTcpConnector FConnector;
  quint32 FBaud = 0;
  int FFd = -1;
};
