#pragma once

#include <QString>
#include <QTextStream>
#include <memory>

#include "link/RS485CommThread.h"

// Writes log lines to file, replacing it whole; false with a message on err when it
// cannot be written. dropped: lines the log had to let go before they were taken.
bool WriteLogFile(const QString& file, const QStringList& lines, qint64 dropped, QTextStream& err);

// A communication thread on the command line's port, with what the commands need around
// it: waiting for the port and the station, and writing the log at the end.
class TCtlLink {
 public:
  explicit TCtlLink(const QString& port);
  ~TCtlLink();

  // Waits until the port is open; false with the reason when it cannot be opened.
  bool WaitForPort(int ms, QString* reason);
  // Waits for the linked station's model reply; null on time-out.
  TModelReply WaitForModel(int ms);
  // Forgets the model reply taken, so that the next wait is for the next station.
  void ForgetModel();

  TRS485CommThread& Thread() { return *FThread; }

  // Writes every log line gathered so far to file, replacing it whole; false with a
  // message on err when it cannot be written.
  bool WriteLog(const QString& file, QTextStream& err);

 private:
  std::unique_ptr<TRS485CommThread> FThread;
  class TModelWaiter;
  std::unique_ptr<TModelWaiter> FWaiter;
};
