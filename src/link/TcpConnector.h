#pragma once

#include <QString>
#include <memory>
#include <vector>

#include "link/LinkTransport.h"

struct TResolveJob;

// Connects to a serial server without ever blocking its caller: a host name is looked up on
// a helper thread of its own (a lookup can take many seconds, and a stopping link must not
// wait for it), the connection is made without blocking, each address in turn, and the
// whole attempt ends after a bounded time.
class TTcpConnector {
 public:
  static constexpr int kConnectTimeoutMs = 5000;
  struct TAddress;  // one address the name stands for

  TTcpConnector(QString host, quint16 port);
  ~TTcpConnector();
  TTcpConnector(const TTcpConnector&) = delete;
  TTcpConnector& operator=(const TTcpConnector&) = delete;

  EOpenStep Begin();
  EOpenStep Continue();
  // The socket being connected, or connected once Open; -1 while the name is looked up.
  int Fd() const { return FFd; }
  EPortError Error() const { return FError; }
  // Hands the connected socket over to the caller, who closes it.
  int TakeSocket();

 private:
  EOpenStep TryNextAddress();
  EOpenStep Fail(EPortError error);
  void CloseSocket();

  QString FHost;
  quint16 FPort;
  quint32 FStartTick = 0;
  std::shared_ptr<TResolveJob> FJob;
  std::vector<TAddress> FAddresses;
  size_t FNext = 0;
  int FFd = -1;
  EPortError FError = EPortError::None;
  EPortError FLastAddressError = EPortError::None;
};
