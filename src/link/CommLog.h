#pragma once

#include <QByteArray>
#include <QStringList>
#include <deque>
#include <memory>
#include <mutex>

// The communication log: one line per byte string sent or received, "tick:   HEX". Only
// the newest lines are kept, so a long unattended run cannot exhaust memory; the lines
// pushed out are counted.
class TCommLog {
 public:
  static constexpr int kMaxLines = 100000;

  explicit TCommLog(int maxLines = kMaxLines) : FMaxLines(maxLines) {}

  static QString FormatLine(quint32 tick, const QByteArray& bytes);

  void Append(quint32 tick, const QByteArray& bytes);
  // Every line, oldest first; the log is emptied. dropped, when given, receives the number
  // of lines pushed out since the last take.
  QStringList Take(qint64* dropped = nullptr);

 private:
  const int FMaxLines;
  std::mutex FMutex;
  std::deque<QString> FLines;
  qint64 FDropped = 0;
};

// The program's log: it outlives every communication thread, so lines written before the
// port settings changed are still there for the next View Log.
std::shared_ptr<TCommLog> ProcessCommLog();
