#include "link/DeviceTransport.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>

#include "link/SerialTermios.h"

namespace {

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

TDeviceTransport::~TDeviceTransport() {
  Close();
}

EOpenStep TDeviceTransport::Fail(EPortError error) {
  FError = error;
  Close();
  return EOpenStep::Failed;
}

EOpenStep TDeviceTransport::Begin(quint32 baud) {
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
  if (!ConfigureRawPort(FFd, baud)) {
    return Fail(EPortError::SettingsRefused);
  }
  FlushPort(FFd);
  return EOpenStep::Open;
}

void TDeviceTransport::Close() {
  if (FFd >= 0) {
    // A pseudo-terminal keeps its mode after our close; the next open must not find it set.
    ioctl(FFd, TIOCNXCL);
    close(FFd);
    FFd = -1;
  }
}

bool TDeviceTransport::Read(QByteArray& into) {
  char buffer[512];
  const ssize_t n = read(FFd, buffer, sizeof buffer);
  if (n > 0) {
    into.append(buffer, static_cast<qsizetype>(n));
    return true;
  }
  return !(n == 0 || IsVanishedErrno(errno));
}

bool TDeviceTransport::Write(const QByteArray& bytes, int waitMs) {
  bool gone = false;
  WriteAllToFd(FFd, false, bytes.constData(), bytes.size(), waitMs, gone);
  return !gone;
}
