#pragma once

#include <QByteArray>
#include <QStringList>
#include <deque>
#include <memory>
#include <mutex>

enum class TLogDirection { Sent, Received };

// One byte string sent or received.
struct TCommLogEntry {
  quint32 Tick = 0;
  TLogDirection Direction = TLogDirection::Sent;
  QByteArray Bytes;
};

// The communication log: one entry per byte string sent or received. Only the newest
// entries are kept, so a long unattended run cannot exhaust memory; the entries pushed out
// are counted.
class TCommLog {
 public:
  static constexpr int kMaxLines = 100000;

  explicit TCommLog(int maxLines = kMaxLines) : FMaxLines(maxLines) {}

  // "tick:   HEX"
  static QString FormatLine(quint32 tick, const QByteArray& bytes);

  void Append(quint32 tick, const QByteArray& bytes, TLogDirection direction = TLogDirection::Sent);
  // Every entry, oldest first; the log is emptied. dropped, when given, receives the number
  // of entries pushed out since the last take.
  std::deque<TCommLogEntry> TakeEntries(qint64* dropped = nullptr);
  // The same as lines of FormatLine.
  QStringList Take(qint64* dropped = nullptr);

 private:
  const int FMaxLines;
  std::mutex FMutex;
  std::deque<TCommLogEntry> FEntries;
  qint64 FDropped = 0;
};

// The program's log: it outlives every communication thread, so lines written before the
// port settings changed are still there for the next View Log.
std::shared_ptr<TCommLog> ProcessCommLog();
