/*
 * Shared transport pieces: the default pending events, a factory that picks a device, raw TCP or
 * RFC 2217 transport from a parsed address, and a bounded write loop for non-blocking descriptors
 * that tells a lost link from a stall.
 */
#include "link/LinkTransport.h"

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

#include "common/Tick.h"
#include "link/DeviceTransport.h"
#include "link/Rfc2217Transport.h"
#include "link/SerialPortName.h"
#include "link/TcpTransport.h"

namespace {

bool IsLostErrno(int error) {
  switch (error) {
    case EIO:
    case ENXIO:
    case ENODEV:
    case EPIPE:
    case ECONNRESET:
    case ENOTCONN:
    case ETIMEDOUT:
    case EHOSTUNREACH:
    case ENETUNREACH:
      return true;
    default:
      return false;
  }
}

}  // namespace

short TLinkTransport::PendingEvents() const {
  return POLLOUT;
}

std::unique_ptr<TLinkTransport> MakeTransport(const TPortAddress& address) {
  switch (address.Kind) {
    case EPortKind::Device:
      return std::make_unique<TDeviceTransport>(address.Device);
    case EPortKind::RawTcp:
      return std::make_unique<TTcpTransport>(address);
    case EPortKind::Rfc2217:
      return std::make_unique<TRfc2217Transport>(address);
  }
  // Reached only for a Kind value outside the listed cases; the caller then gets null.
  return nullptr;
}

bool WriteAllToFd(int fd, bool isSocket, const char* data, qsizetype size, int waitMs, bool& gone) {
  gone = false;
  qsizetype done = 0;
  const quint32 start = GetTickCount32();
  while (done < size) {
    const ssize_t n = isSocket ? send(fd, data + done, size - done, MSG_NOSIGNAL)
                               : write(fd, data + done, size - done);
    if (n > 0) {
      done += n;
      continue;
    }
    // Errors meaning the device or peer is gone set gone, so the caller closes the port; other
    // errors just end this write.
    if (n < 0 && IsLostErrno(errno)) {
      gone = true;
      return false;
    }
    if (n < 0 && errno != EAGAIN && errno != EINTR) {
      return false;
    }
    // Output queue full: wait for room, but never for long.
    pollfd pfd{fd, POLLOUT, 0};
    // The budget counts from the first attempt. With waitMs 1000 and 800 ms already spent, poll
    // waits at most 200 ms; zero or less gives up.
    const int left = waitMs - static_cast<int>(TickElapsed(start));
    if (left <= 0 || poll(&pfd, 1, left) <= 0) {
      return false;
    }
    if ((pfd.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0) {
      gone = true;
      return false;
    }
  }
  return true;
}
