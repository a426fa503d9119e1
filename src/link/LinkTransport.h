#pragma once

#include <QByteArray>
#include <QtGlobal>
#include <memory>

#include "link/PortError.h"

struct TPortAddress;

enum class EOpenStep { Open, Pending, Failed };

// What carries the link's bytes: a local serial device, or a serial server on the network.
// Byte level, without waits of its own beyond a bounded write; the port around it polls
// Fd(). Only the communication thread calls it.
class TLinkTransport {
 public:
  virtual ~TLinkTransport() = default;

  // Starts opening with the line settings (8N1 raw at baud). Pending: a connection is on its
  // way; call Continue when Fd() shows the PendingEvents(), or after a while when Fd() is -1.
  virtual EOpenStep Begin(quint32 baud) = 0;
  virtual EOpenStep Continue() { return EOpenStep::Open; }
  virtual short PendingEvents() const;
  virtual int Fd() const = 0;
  // Why Begin or Continue failed.
  virtual EPortError Error() const = 0;
  // Appends the station's bytes that are there now (a network protocol's own bytes taken
  // out), without blocking; false when the device or server went away.
  virtual bool Read(QByteArray& into) = 0;
  // Writes all bytes, waiting at most waitMs for room; false when the device or server went
  // away.
  virtual bool Write(const QByteArray& bytes, int waitMs) = 0;
  // A network transport: reopening is spaced out so a missing server is not flooded.
  virtual bool IsNetwork() const { return false; }
  // Added to every wait for an answer: the network's round trip and the server's own
  // forwarding come on top of the line's time.
  virtual int DelaySlackMs() const { return 0; }
};

std::unique_ptr<TLinkTransport> MakeTransport(const TPortAddress& address);

// Writes size bytes to a non-blocking fd (a socket without ever raising SIGPIPE), waiting at
// most waitMs for room; false when not all went out. gone is set when the write failed for
// good (the device or the connection is lost).
bool WriteAllToFd(int fd, bool isSocket, const char* data, qsizetype size, int waitMs, bool& gone);
