#include "common/BoundedFile.h"

#include <QDir>
#include <QFile>

namespace {
constexpr qint64 kChunkSize = 64 * 1024;

QString TooLarge(const QString& fileName, qint64 maxSize) {
  constexpr qint64 kMiB = 1024 * 1024;
  const QString limit = maxSize % kMiB == 0 ? QStringLiteral("%1 MiB").arg(maxSize / kMiB)
                                            : QStringLiteral("%1 bytes").arg(maxSize);
  return QStringLiteral("\"%1\" is too large; files above %2 are not read")
      .arg(QDir::toNativeSeparators(fileName), limit);
}
}  // namespace

bool ReadBoundedFile(const QString& fileName, qint64 maxSize, QByteArray& bytes, QString& error) {
  QFile file(fileName);
  const auto cannot = [&](const char* what) {
    error = QStringLiteral("Cannot %1 \"%2\": %3")
                .arg(QLatin1String(what), QDir::toNativeSeparators(fileName), file.errorString());
    return false;
  };
  if (!file.open(QIODevice::ReadOnly)) {
    return cannot("open");
  }
  if (!file.isSequential() && file.size() > maxSize) {
    error = TooLarge(fileName, maxSize);
    return false;
  }
  // In chunks, one byte past the limit at most: the file may grow, or report no size.
  QByteArray read;
  if (!file.isSequential()) {
    read.reserve(file.size());
  }
  for (;;) {
    const QByteArray chunk = file.read(qMin(kChunkSize, maxSize + 1 - read.size()));
    if (file.error() != QFileDevice::NoError) {
      return cannot("read");
    }
    if (chunk.isEmpty()) {
      break;
    }
    read.append(chunk);
    if (read.size() > maxSize) {
      error = TooLarge(fileName, maxSize);
      return false;
    }
  }
  bytes = read;
  return true;
}
