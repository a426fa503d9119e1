#include "common/WholeFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <cerrno>
#include <cstring>

#include "common/FileDescriptor.h"

namespace {

QString CannotWrite(const QString& fileName, const QString& reason) {
  return QStringLiteral("Cannot write \"%1\": %2").arg(NativeFileName(fileName), reason);
}

// Writes all bytes; a short count is tried again for the rest, so only a real error (or a
// device that takes nothing) stops it. Returns 0 or the errno.
int WriteAll(int fd, const QByteArray& bytes) {
  constexpr qsizetype kMaxChunk = qsizetype(1) << 30;
  qsizetype done = 0;
  while (done < bytes.size()) {
    const ssize_t written =
        ::write(fd, bytes.constData() + done, size_t(qMin(bytes.size() - done, kMaxChunk)));
    if (written < 0) {
      if (errno == EINTR) {
        continue;
      }
      return errno;
    }
    if (written == 0) {
      return ENOSPC;
    }
    done += written;
  }
  return 0;
}

bool WriteInPlace(const QString& fileName, const QByteArray& bytes, QString& error) {
  TFd fd(
      ::open(QFile::encodeName(fileName).constData(), O_WRONLY | O_TRUNC | O_CLOEXEC | O_NOCTTY));
  if (fd.Get() < 0) {
    error = CannotWrite(fileName, SystemError(errno));
    return false;
  }
  if (const int failed = WriteAll(fd.Get(), bytes)) {
    error = CannotWrite(fileName, SystemError(failed));
    return false;
  }
  if (fd.Close() != 0) {
    error = CannotWrite(fileName, SystemError(errno));
    return false;
  }
  return true;
}

// A name beside target that no file has yet, opened for writing.
int CreateTemporary(const QString& target, QByteArray& name) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    name = QFile::encodeName(target) + '.' +
           QByteArray::number(QRandomGenerator::global()->generate(), 36) + ".tmp";
    const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0 || errno != EEXIST) {
      return fd;
    }
  }
  errno = EEXIST;
  return -1;
}

bool ReplaceFile(const QString& fileName, const QString& target, const struct stat* previous,
                 const QByteArray& bytes, QString& error) {
  QByteArray temporary;
  TFd fd(CreateTemporary(target, temporary));
  if (fd.Get() < 0) {
    error = CannotWrite(fileName, SystemError(errno));
    return false;
  }
  const auto fail = [&](const QString& reason) {
    ::unlink(temporary.constData());
    error = CannotWrite(fileName, reason);
    return false;
  };
  // The replacement keeps the permissions of the file it replaces.
  if (previous && ::fchmod(fd.Get(), previous->st_mode & 07777) != 0) {
    return fail(SystemError(errno));
  }
  if (const int failed = WriteAll(fd.Get(), bytes)) {
    return fail(SystemError(failed));
  }
  if (::fsync(fd.Get()) != 0) {
    return fail(SystemError(errno));
  }
  struct stat written {};
  if (::fstat(fd.Get(), &written) != 0) {
    return fail(SystemError(errno));
  }
  if (written.st_size != bytes.size()) {
    return fail(
        QStringLiteral("only %1 of %2 bytes were written").arg(written.st_size).arg(bytes.size()));
  }
  if (fd.Close() != 0) {
    return fail(SystemError(errno));
  }
  if (::rename(temporary.constData(), QFile::encodeName(target).constData()) != 0) {
    return fail(SystemError(errno));
  }
  // The rename itself reaches the disk with its folder; where that cannot be synced, the
  // file is written all the same.
  TFd folder(::open(QFile::encodeName(QFileInfo(target).absolutePath()).constData(),
                    O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (folder.Get() >= 0) {
    ::fsync(folder.Get());
  }
  return true;
}

}  // namespace

bool WriteWholeFile(const QString& fileName, const QByteArray& bytes, QString& error) {
  struct stat existing {};
  if (::stat(QFile::encodeName(fileName).constData(), &existing) != 0) {
    if (errno != ENOENT) {
      error = CannotWrite(fileName, SystemError(errno));
      return false;
    }
    return ReplaceFile(fileName, fileName, nullptr, bytes, error);
  }
  if (S_ISCHR(existing.st_mode) || S_ISFIFO(existing.st_mode)) {
    return WriteInPlace(fileName, bytes, error);
  }
  if (!S_ISREG(existing.st_mode)) {
    error = CannotWrite(fileName, QStringLiteral("not a regular file"));
    return false;
  }
  // Through a symbolic link the file it leads to is replaced, the link stays.
  return ReplaceFile(fileName, QFileInfo(fileName).canonicalFilePath(), &existing, bytes, error);
}

bool IsSameFile(const QString& first, const QString& second) {
  struct stat a {};
  struct stat b {};
  return ::stat(QFile::encodeName(first).constData(), &a) == 0 &&
         ::stat(QFile::encodeName(second).constData(), &b) == 0 && a.st_dev == b.st_dev &&
         a.st_ino == b.st_ino;
}
