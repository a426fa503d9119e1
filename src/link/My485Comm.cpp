/*
 * Drives the port to the RS485 adapter. Open builds a transport from the parsed port name and, for
 * a network server, waits for the connection, which a wake-up can cut short. Reads pass each chunk
 * through the echo filter into FReceived, which serves every reader. Each send registers with the
 * filter and sets a deadline after which a partial echo counts as data. A hang-up, a poll error or
 * a lost read or write closes the port, dropping the transport, the echo state and any unread
 * bytes.
 */
#include "link/My485Comm.h"

#include <poll.h>

#include <cerrno>
#include <limits>
#include <utility>

#include "common/Tick.h"
#include "link/SerialPortName.h"
#include "link/WakeUp.h"

namespace {

constexpr int kWriteWaitMs = 1000;
constexpr int kEchoSlackMs = 100;  // adapter and USB latency on top of the wire time
constexpr short kDeadEvents = POLLHUP | POLLERR | POLLNVAL;

// A missing serial server is asked again at this pace, not on every pass of the link.
constexpr int kServerRetrySpacingMs = 1000;

}  // namespace

TMy485Comm::~TMy485Comm() {
  Close();
}

// A trimmed port name of "3" gives 3; a path or server address fails toInt and gives 0.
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

bool TMy485Comm::Open(int waitMs, const TWakeUp* wake) {
  if (FOpened) {
    return false;
  }
  EOpenStep step = EOpenStep::Pending;
  if (!FTransport) {
    // Only a failed network open is spaced out. A device failure leaves FServerFailed false, so it
    // is retried on every call.
    if (FServerFailed && TickElapsed(FFailTick) < static_cast<quint32>(kServerRetrySpacingMs)) {
      return false;  // the last error stands until the next attempt
    }
    const TPortAddress address = ParsePortName(FPortName);
    // FDevice is set before the address is checked, so LastErrorText names a bad entry too.
    FDevice = address.Kind == EPortKind::Device ? address.Device : FPortName.trimmed();
    if (!address.Valid) {
      return Fail(EPortError::BadAddress);
    }
    FTransport = MakeTransport(address);
    // A transport left over from a pending open skips this block, so step stays Pending and the
    // wait for the connection goes on.
    step = FTransport->Begin(FBaud);
  }
  if (step == EOpenStep::Pending) {
    step = AwaitOpen(waitMs, wake);
  }
  if (step == EOpenStep::Failed) {
    const bool server = FTransport->IsNetwork();
    Fail(FTransport->Error());
    FServerFailed = server;
    FFailTick = GetTickCount32();
    return false;
  }
  // Still connecting: FTransport is kept, so Connecting() is true and the next Open resumes the
  // same attempt.
  if (step == EOpenStep::Pending) {
    return false;
  }
  FServerFailed = false;
  FLastError = EPortError::None;
  FOpened = true;
  return true;
}

EOpenStep TMy485Comm::AwaitOpen(int waitMs, const TWakeUp* wake) {
  const quint32 start = GetTickCount32();
  for (;;) {
    const int left = waitMs - static_cast<int>(TickElapsed(start));
    const int fd = FTransport->Fd();
    pollfd fds[2] = {{fd, FTransport->PendingEvents(), 0},
                     {wake != nullptr ? wake->Fd() : -1, POLLIN, 0}};
    // Without a socket yet (a name being looked up) the transport is asked again shortly.
    const int slice = fd < 0 ? qMin(qMax(left, 0), 5) : qMax(left, 0);
    const int n = poll(fds, 2, slice);
    // Continue runs after every poll, timed out or not, so a finished or failed connection is
    // noticed before the wake-up or the time limit ends the wait.
    const EOpenStep step = FTransport->Continue();
    if (step != EOpenStep::Pending) {
      return step;
    }
    if (n > 0 && (fds[1].revents & POLLIN) != 0 && wake->Consume()) {
      return step;
    }
    if (left <= 0) {
      return step;
    }
  }
}

void TMy485Comm::Close() {
  FTransport.reset();
  // The bytes Expire returns are discarded here, so nothing of an earlier connection's echo
  // reaches the next one.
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
  QByteArray bytes;
  if (!FTransport->Read(bytes)) {
    Close();
    return;
  }
  FReceived.append(FEcho.Feed(bytes));
}

int TMy485Comm::EchoWaitLeft() const {
  if (!FEcho.Expecting()) {
    // With no echo outstanding there is no deadline, so the wait in WaitForByte is bounded by its
    // own time-out alone.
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
  pollfd pfd{FTransport->Fd(), POLLIN, 0};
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
  pollfd fds[2] = {{FTransport->Fd(), POLLIN, 0}, {wake != nullptr ? wake->Fd() : -1, POLLIN, 0}};
  const quint32 start = GetTickCount32();
  for (;;) {
    ExpireEcho();
    if (!FReceived.isEmpty()) {
      return EWaitResult::Ready;
    }
    const int left = timeoutMs - static_cast<int>(TickElapsed(start));
    // Poll sleeps until the sooner of the caller's time-out and the echo deadline, so an overdue
    // partial echo is released on the next pass even when no byte arrives.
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
    // Received bytes take precedence: a wake-up is acted on only in a pass where no byte came from
    // the port.
    if ((fds[1].revents & POLLIN) != 0 && wake->Consume()) {
      return EWaitResult::Woken;
    }
    // The loop ends on time-out only after a poll that started with no time left, so one last
    // non-blocking check is always made.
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
    // Example: 20 outstanding bytes at 9615 baud take 20 × 10 × 1000 / 9615 = 20 ms on the wire
    // (10 bits per byte in 8N1). The 100 ms slack and the transport's network slack are added to
    // that.
    FEchoWaitMs = static_cast<int>(FEcho.Outstanding() * 10 * 1000 / qMax<quint32>(FBaud, 1)) +
                  kEchoSlackMs + DelaySlackMs();
  }
  // A failed write closes the port but still returns true; the next read or Open sees that the
  // port is closed.
  if (FOpened && !FTransport->Write(bytes, kWriteWaitMs)) {
    Close();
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
    case EPortError::BadAddress:
      return QStringLiteral(
                 "%1: not a serial server address (tcp://HOST:PORT or "
                 "rfc2217://HOST:PORT)")
          .arg(device);
    case EPortError::NameNotFound:
      return QStringLiteral("%1: host name not found").arg(device);
    case EPortError::Refused:
      return QStringLiteral("%1: the serial server refused the connection").arg(device);
    case EPortError::Unreachable:
      return QStringLiteral("%1: the serial server cannot be reached").arg(device);
    case EPortError::TimedOut:
      return QStringLiteral("%1: the serial server did not answer in time").arg(device);
  }
  return {};
}
