#pragma once

#include <QStringList>
#include <deque>

#include "link/CommLog.h"

#include "gui/BaseBoxForm.h"

class QPlainTextEdit;

// Shows the communication log entries the caller took, one line each: the time, which way
// the bytes went, the frame's command code and the bytes; it opens at the newest. OK closes
// it.
class TViewLogForm final : public TBaseBoxForm {
  Q_OBJECT

 public:
  explicit TViewLogForm(QWidget* owner);

  void ApplyLanguage() override;

  QPlainTextEdit* LogList() const { return FLogList; }
  void SetLogLines(const QStringList& lines);
  // dropped: how many older entries the log had to let go.
  void SetLogEntries(const std::deque<TCommLogEntry>& entries, qint64 dropped);

 private:
  QPlainTextEdit* FLogList;
};
