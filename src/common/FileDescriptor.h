#pragma once

#include <unistd.h>

#include <QDir>
#include <QString>
#include <cstring>

// An open file descriptor, closed on every way out.
class TFd {
 public:
  explicit TFd(int fd) : FFd(fd) {}
  TFd(const TFd&) = delete;
  TFd& operator=(const TFd&) = delete;
  ~TFd() {
    if (FFd >= 0) {
      ::close(FFd);
    }
  }
  int Get() const { return FFd; }
  // Closes now; a failing close may be the first word of a lost write (NFS), so it counts.
  int Close() {
    const int result = ::close(FFd);
    FFd = -1;
    return result;
  }

 private:
  int FFd;
};

// A file's name as the user's system writes it, for messages.
inline QString NativeFileName(const QString& fileName) {
  return QDir::toNativeSeparators(fileName);
}

// The system's words for an errno value.
inline QString SystemError(int number) {
  return QString::fromLocal8Bit(std::strerror(number));
}
