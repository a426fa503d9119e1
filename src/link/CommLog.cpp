#include "link/CommLog.h"

#include "common/MyUtility.h"

QString TCommLog::FormatLine(quint32 tick, const QByteArray& bytes) {
  return QString::number(tick) + QStringLiteral(":   ") + QString::fromLatin1(BytesToHex(bytes));
}

void TCommLog::Append(quint32 tick, const QByteArray& bytes) {
  QString line = FormatLine(tick, bytes);
  std::lock_guard lock(FMutex);
  FLines.push_back(std::move(line));
  while (static_cast<int>(FLines.size()) > FMaxLines) {
    FLines.pop_front();
    ++FDropped;
  }
}

QStringList TCommLog::Take(qint64* dropped) {
  std::deque<QString> lines;
  {
    std::lock_guard lock(FMutex);
    lines.swap(FLines);
    if (dropped != nullptr) {
      *dropped = FDropped;
    }
    FDropped = 0;
  }
  QStringList out;
  out.reserve(static_cast<qsizetype>(lines.size()));
  for (QString& line : lines) {
    out.append(std::move(line));
  }
  return out;
}

std::shared_ptr<TCommLog> ProcessCommLog() {
  static const auto log = std::make_shared<TCommLog>();
  return log;
}
