/*
 * Opens the station's end of a serial line, either the master of a new pseudo-terminal or an
 * existing serial device, and closes it again. Open always closes first and records the link path,
 * then chooses by whether a device path was given. For a pseudo-terminal both ends are set raw,
 * the slave stays open, and a symlink at the link path points at the slave. Close drops both
 * descriptors and removes that link.
 */
#include "SimPort.h"

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <QFile>
#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace {

// Reads errno when called, so it must come straight after the failing call.
QString ErrnoText(const QString& what) {
  return QStringLiteral("%1: %2").arg(what, QString::fromLocal8Bit(std::strerror(errno)));
}

void MakeRaw(int fd) {
  termios tio{};
  if (tcgetattr(fd, &tio) == 0) {
    cfmakeraw(&tio);
    tcsetattr(fd, TCSANOW, &tio);
  }
}

}  // namespace

TSimPort::~TSimPort() {
  Close();
}

bool TSimPort::Open(const QString& devicePath, const QString& linkPath, quint32 baud,
                    QString* error) {
  // Closing first means a second Open leaks no descriptor and drops the previous link.
  Close();
  FLinkPath = linkPath;
  return devicePath.isEmpty() ? OpenPty(error) : OpenDevice(devicePath, baud, error);
}

bool TSimPort::OpenPty(QString* error) {
  FFd = posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  // Short-circuiting leaves errno set by the first call that failed.
  if (FFd < 0 || grantpt(FFd) != 0 || unlockpt(FFd) != 0) {
    *error = ErrnoText(QStringLiteral("pseudo-terminal"));
    Close();
    return false;
  }
  char name[128] = {};
  if (ptsname_r(FFd, name, sizeof name) != 0) {
    *error = ErrnoText(QStringLiteral("pseudo-terminal name"));
    Close();
    return false;
  }
  FSlavePath = QString::fromLocal8Bit(name);
  FSlaveFd = ::open(name, O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (FSlaveFd >= 0) {
    MakeRaw(FSlaveFd);  // no echo of the station's bytes before the PC sets the line up
  }
  MakeRaw(FFd);
  if (!FLinkPath.isEmpty()) {
    // Any existing file is removed first, since QFile::link fails when the link name already
    // exists.
    QFile::remove(FLinkPath);
    if (!QFile::link(FSlavePath, FLinkPath)) {
      *error = QStringLiteral("%1: cannot create the link").arg(FLinkPath);
      Close();
      return false;
    }
  }
  return true;
}

bool TSimPort::OpenDevice(const QString& path, quint32 baud, QString* error) {
  FFd = ::open(path.toLocal8Bit().constData(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (FFd < 0) {
    *error = ErrnoText(path);
    return false;
  }
  termios tio{};
  tcgetattr(FFd, &tio);
  cfmakeraw(&tio);
  tio.c_cflag |= CLOCAL | CREAD;
  // Standard rates only here; 9615 is close enough to 9600 for any UART.
  const speed_t speed = baud >= 115200  ? B115200
                        : baud >= 57600 ? B57600
                        : baud >= 38400 ? B38400
                        : baud >= 19200 ? B19200
                                        : B9600;
  // For example the default 9615 maps to B9600, and 50000 maps to B38400.
  cfsetspeed(&tio, speed);
  if (tcsetattr(FFd, TCSANOW, &tio) != 0) {
    *error = ErrnoText(path);
    Close();
    return false;
  }
  FSlavePath = path;
  return true;
}

void TSimPort::Close() {
  if (FSlaveFd >= 0) {
    ::close(FSlaveFd);
    FSlaveFd = -1;
  }
  if (FFd >= 0) {
    ::close(FFd);
    FFd = -1;
  }
  if (!FLinkPath.isEmpty()) {
    QFile::remove(FLinkPath);
  }
}

QString TSimPort::PeerPath() const {
  return FLinkPath.isEmpty() ? FSlavePath : FLinkPath;
}
