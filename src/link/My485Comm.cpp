#include "link/My485Comm.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <limits>
#include <utility>

#include "common/Tick.h"
#include "link/SerialPortName.h"
#include "link/SerialTermios.h"
#include "link/WakeUp.h"

namespace {

constexpr int kWriteWaitMs = 1000;
constexpr int kEchoSlackMs = 100;  // adapter and USB latency on top of the wire time
constexpr short kDeadEvents = POLLHUP | POLLERR | POLLNVAL;

EPortError OpenErrorFromErrno(int error) {
  switch (error) {
    case ENOENT:
    case ENODEV:
    case ENXIO:
      return EPortError::NoSuchDevice;
    case EACCES:
    case EPERM:
      return EPortError::PermissionDenied;
    case EBUSY:
      return EPortError::Busy;
    default:
      return EPortError::Other;
  }
}

bool IsVanishedErrno(int error) {
  return error == EIO || error == ENXIO || error == ENODEV;
}

}  // namespace

TMy485Comm::~TMy485Comm() {
  Close();
}

int TMy485Comm::ComPort() const {
  bool isNumber = false;
  const int n = FPortName.trimmed().toInt(&isNumber);
  return isNumber ? n : 0;
}

bool TMy485Comm::Fail(EPortError error) {
  FLastError = error;
  Close();
  return false;
}

bool TMy485Comm::Open() {
  if (FOpened) {
    return false;
  }
  FDevice = SerialDevicePath(FPortName);
  FFd = ::open(FDevice.toLocal8Bit().constData(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (FFd < 0) {
    return Fail(OpenErrorFromErrno(errno));
  }
  // Advisory lock, as other serial programs take it: a second holder is refused, and the
  // lock goes away with the process even when it dies.
  if (flock(FFd, LOCK_EX | LOCK_NB) != 0) {
    return Fail(errno == EWOULDBLOCK ? EPortError::Busy : EPortError::Other);
  }
  if (!isatty(FFd)) {
    return Fail(EPortError::NotASerialPort);
  }
  // The terminal's own exclusive mode also keeps out programs that take no lock: every later
  // open of the device is refused while we hold it.
  if (ioctl(FFd, TIOCEXCL) != 0) {
    return Fail(EPortError::Busy);
  }
  if (!ConfigureRawPort(FFd, FBaud)) {
    return Fail(EPortError::SettingsRefused);
  }
  FlushPort(FFd);
  FLastError = EPortError::None;
  FOpened = true;
  return true;
}

void TMy485Comm::Close() {
  if (FFd >= 0) {
    // A pseudo-terminal keeps its mode after our close; the next open must not find it set.
    ioctl(FFd, TIOCNXCL);
    close(FFd);
    FFd = -1;
  }
  FEcho.Expire();
  FReceived.clear();
  FOpened = false;
}

bool TMy485Comm::CheckAlive(short revents) {
  if ((revents & kDeadEvents) != 0) {
    Close();
    return false;
  }
  return true;
}

void TMy485Comm::TakeWaiting() {
  char buffer[512];
  const ssize_t n = read(FFd, buffer, sizeof buffer);
  if (n > 0) {
    FReceived.append(FEcho.Feed(QByteArray(buffer, static_cast<qsizetype>(n))));
  } else if (n == 0 || IsVanishedErrno(errno)) {
    Close();
  }
}

int TMy485Comm::EchoWaitLeft() const {
  if (!FEcho.Expecting()) {
    return std::numeric_limits<int>::max();
  }
  return FEchoWaitMs - static_cast<int>(TickElapsed(FEchoSentTick));
}

void TMy485Comm::ExpireEcho() {
  if (FEcho.Expecting() && EchoWaitLeft() <= 0) {
    FReceived.append(FEcho.Expire());  // an echo cut short: what came is received data
  }
}

bool TMy485Comm::CharReady() {
  if (!FOpened) {
    return false;
  }
  pollfd pfd{FFd, POLLIN, 0};
  if (poll(&pfd, 1, 0) < 0) {
    Close();
    return false;
  }
  if (!CheckAlive(pfd.revents)) {
    return false;
  }
  if ((pfd.revents & POLLIN) != 0) {
    TakeWaiting();
  }
  ExpireEcho();
  return !FReceived.isEmpty();
}

EWaitResult TMy485Comm::WaitForByte(int timeoutMs, const TWakeUp* wake) {
  if (!FOpened) {
    return EWaitResult::Closed;
  }
  pollfd fds[2] = {{FFd, POLLIN, 0}, {wake != nullptr ? wake->Fd() : -1, POLLIN, 0}};
  const quint32 start = GetTickCount32();
  for (;;) {
    ExpireEcho();
    if (!FReceived.isEmpty()) {
      return EWaitResult::Ready;
    }
    const int left = timeoutMs - static_cast<int>(TickElapsed(start));
    const int n = poll(fds, 2, qMax(0, qMin(left, EchoWaitLeft())));
    if (n < 0 && errno == EINTR) {
      continue;
    }
    if (n < 0 || !CheckAlive(fds[0].revents)) {
      Close();
      return EWaitResult::Closed;
    }
    if ((fds[0].revents & POLLIN) != 0) {
      TakeWaiting();
      if (!FOpened) {
        return EWaitResult::Closed;
      }
      continue;
    }
    if ((fds[1].revents & POLLIN) != 0 && wake->Consume()) {
      return EWaitResult::Woken;
    }
    if (left <= 0) {
      return EWaitResult::TimedOut;
    }
  }
}

std::optional<quint8> TMy485Comm::ReadChar(int waitMs) {
  if (WaitForByte(waitMs) != EWaitResult::Ready) {
    return std::nullopt;
  }
  const auto byte = static_cast<quint8>(FReceived.at(0));
  FReceived.remove(0, 1);
  return byte;
}

QByteArray TMy485Comm::ReadString() {
  if (!CharReady()) {
    return {};
  }
  return std::exchange(FReceived, {});
}

bool TMy485Comm::PutString(const QByteArray& bytes) {
  if (FOpened) {
    // The adapter may hand these back as they cross the line; allow for its latency.
    FEcho.Sent(bytes);
    FEchoSentTick = GetTickCount32();
    FEchoWaitMs =
        static_cast<int>(FEcho.Outstanding() * 10 * 1000 / qMax<quint32>(FBaud, 1)) + kEchoSlackMs;
  }
  qsizetype done = 0;
  const quint32 start = GetTickCount32();
  while (FOpened && done < bytes.size()) {
    const ssize_t n = write(FFd, bytes.constData() + done, bytes.size() - done);
    if (n > 0) {
      done += n;
      continue;
    }
    if (n < 0 && IsVanishedErrno(errno)) {
      Close();
      break;
    }
    if (n < 0 && errno != EAGAIN && errno != EINTR) {
      break;
    }
    // Output queue full: wait for room, but never for long.
    pollfd pfd{FFd, POLLOUT, 0};
    const int left = kWriteWaitMs - static_cast<int>(TickElapsed(start));
    if (left <= 0 || poll(&pfd, 1, left) <= 0 || !CheckAlive(pfd.revents)) {
      break;
    }
  }
  return true;
}

QString TMy485Comm::LastErrorText() const {
  const QString& device = FDevice;
  switch (FLastError) {
    case EPortError::None:
      return {};
    case EPortError::NoSuchDevice:
      return QStringLiteral("%1: no such device").arg(device);
    case EPortError::PermissionDenied:
      return QStringLiteral("%1: permission denied (is the user in the dialout group?)")
          .arg(device);
    case EPortError::Busy:
      return QStringLiteral("%1: busy, another program holds it").arg(device);
    case EPortError::NotASerialPort:
      return QStringLiteral("%1: not a serial port").arg(device);
    case EPortError::SettingsRefused:
      return QStringLiteral("%1: the port refused the line settings").arg(device);
    case EPortError::Other:
      return QStringLiteral("%1: cannot be opened").arg(device);
  }
  return {};
}
