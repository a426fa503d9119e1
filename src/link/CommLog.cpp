/*
 * Collects sent and received byte strings under a mutex and keeps only the newest ones. A reader
 * empties the whole queue at once and gets the count of dropped entries, either as entries or as
 * text lines.
 */
#include "link/CommLog.h"

#include "common/MyUtility.h"

QString TCommLog::FormatLine(quint32 tick, const QByteArray& bytes) {
  return QString::number(tick) + QStringLiteral(":   ") + QString::fromLatin1(BytesToHex(bytes));
}

void TCommLog::Append(quint32 tick, const QByteArray& bytes, TLogDirection direction) {
  std::lock_guard lock(FMutex);
  FEntries.push_back({tick, direction, bytes});
  // The oldest entries go first. With FMaxLines 3, a fourth Append pops the first entry and adds 1
  // to FDropped.
  while (static_cast<int>(FEntries.size()) > FMaxLines) {
    FEntries.pop_front();
    ++FDropped;
  }
}

std::deque<TCommLogEntry> TCommLog::TakeEntries(qint64* dropped) {
  std::deque<TCommLogEntry> entries;
  std::lock_guard lock(FMutex);
  entries.swap(FEntries);
  if (dropped != nullptr) {
    *dropped = FDropped;
  }
  FDropped = 0;
  return entries;
}

QStringList TCommLog::Take(qint64* dropped) {
  QStringList out;
  for (const TCommLogEntry& entry : TakeEntries(dropped)) {
    out.append(FormatLine(entry.Tick, entry.Bytes));
  }
  return out;
}

std::shared_ptr<TCommLog> ProcessCommLog() {
  static const auto log = std::make_shared<TCommLog>();
  return log;
}
