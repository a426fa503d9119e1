/*
 * Reads files with a size cap, using POSIX calls directly. ReadBoundedFile opens the file without
 * blocking, checks the kind and size of what was opened, then reads 64 KiB chunks until end of
 * file. On any failure it returns false with a message that names the file. InputFileProblem gives
 * the same "not a regular file" verdict from the path alone. TFd closes the descriptor on every
 * return.
 */
#include "common/BoundedFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <cerrno>
#include <cstring>
#include <vector>

#include "common/FileDescriptor.h"

namespace {
constexpr qint64 kChunkSize = 64 * 1024;

QString TooLarge(const QString& fileName, qint64 maxSize) {
  constexpr qint64 kMiB = 1024 * 1024;
  // A limit of 16 * 1024 * 1024 reads "16 MiB"; a limit of 1000 reads "1000 bytes".
  const QString limit = maxSize % kMiB == 0 ? QStringLiteral("%1 MiB").arg(maxSize / kMiB)
                                            : QStringLiteral("%1 bytes").arg(maxSize);
  return QStringLiteral("\"%1\" is too large; files above %2 are not read")
      .arg(NativeFileName(fileName), limit);
}

QString Cannot(const char* what, const QString& fileName, const QString& reason) {
  return QStringLiteral("Cannot %1 \"%2\": %3")
      .arg(QLatin1String(what), NativeFileName(fileName), reason);
}

QString NotRegular() {
  return QStringLiteral("not a regular file");
}

}  // namespace

bool ReadBoundedFile(const QString& fileName, qint64 maxSize, QByteArray& bytes, QString& error) {
  // Opened without waiting, so a FIFO without a writer cannot hold the program; the kind of
  // file is then told from what was opened, not from its name.
  TFd fd(::open(QFile::encodeName(fileName).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
  if (fd.Get() < 0) {
    error = Cannot("open", fileName, SystemError(errno));
    return false;
  }
  struct stat info {};
  if (::fstat(fd.Get(), &info) != 0) {
    error = Cannot("read", fileName, SystemError(errno));
    return false;
  }
  if (!S_ISREG(info.st_mode)) {
    error = Cannot("read", fileName, NotRegular());
    return false;
  }
  // This catches a file that is already too large before any byte is read; the loop below catches
  // one that grows.
  if (info.st_size > maxSize) {
    error = TooLarge(fileName, maxSize);
    return false;
  }
  // In chunks, one byte past the limit at most: the file may grow while it is read.
  QByteArray read;
  read.reserve(qsizetype(info.st_size));
  std::vector<char> chunk(kChunkSize);
  for (;;) {
    // Each read asks for no more than would bring the total to maxSize + 1. With maxSize 100 and
    // 90 bytes read, want is 11, so growth shows as one byte too many.
    const qint64 want = qMin(kChunkSize, maxSize + 1 - read.size());
    const ssize_t got = ::read(fd.Get(), chunk.data(), size_t(want));
    if (got < 0) {
      // A read interrupted by a signal is simply tried again.
      if (errno == EINTR) {
        continue;
      }
      error = Cannot("read", fileName, SystemError(errno));
      return false;
    }
    if (got == 0) {
      break;
    }
    read.append(chunk.data(), got);
    if (read.size() > maxSize) {
      error = TooLarge(fileName, maxSize);
      return false;
    }
  }
  // bytes is assigned only on success; on failure it keeps what the caller passed in.
  bytes = read;
  return true;
}

QString InputFileProblem(const QString& fileName) {
  struct stat info {};
  if (::stat(QFile::encodeName(fileName).constData(), &info) != 0) {
    // A missing file and a missing folder on the path both read "no such file"; other errno values
    // give the system's own words.
    return errno == ENOENT || errno == ENOTDIR ? QStringLiteral("no such file")
                                               : SystemError(errno);
  }
  return S_ISREG(info.st_mode) ? QString() : NotRegular();
}
