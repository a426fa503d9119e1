/*
 * Uses a TTcpConnector as the link transport for a raw TCP serial server. Begin and Continue pass
 * the connector's steps through Finish. On Open, Finish takes the socket over and calls Connected.
 * From then on, reads and writes use that socket directly.
 */
#include "link/TcpTransport.h"

#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

#include "link/SerialPortName.h"

TTcpTransport::TTcpTransport(const TPortAddress& address)
    : FConnector(address.Host, address.Port) {}

TTcpTransport::~TTcpTransport() {
  if (FFd >= 0) {
    close(FFd);
  }
}

EOpenStep TTcpTransport::Begin(quint32 baud) {
  FBaud = baud;
  return Finish(FConnector.Begin());
}

EOpenStep TTcpTransport::Continue() {
  return Finish(FConnector.Continue());
}

EOpenStep TTcpTransport::Finish(EOpenStep step) {
  if (step == EOpenStep::Open) {
    // Taking the socket leaves the connector holding -1, so only this object's destructor closes
    // it.
    FFd = FConnector.TakeSocket();
    Connected(FBaud);
  }
  return step;
}

bool TTcpTransport::ReadSocket(QByteArray& into) {
  char buffer[1024];
  const ssize_t n = recv(FFd, buffer, sizeof buffer, 0);
  if (n > 0) {
    into.append(buffer, static_cast<qsizetype>(n));
    return true;
  }
  // 0: the server closed the connection.
  return n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR);
}

bool TTcpTransport::WriteSocket(const QByteArray& bytes, int waitMs) {
  bool gone = false;
  WriteAllToFd(FFd, true, bytes.constData(), bytes.size(), waitMs, gone);
  return !gone;
}

bool TTcpTransport::Read(QByteArray& into) {
  return ReadSocket(into);
}

bool TTcpTransport::Write(const QByteArray& bytes, int waitMs) {
  return WriteSocket(bytes, waitMs);
}
