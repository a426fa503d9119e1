/*
 * Runs a TRS485CommThread on the given port from construction on, and lets the command's thread
 * block on what that thread reports. The thread's NewDevice signal feeds a mutex-guarded
 * TModelWaiter, which WaitForModel waits on and ForgetModel empties. WaitForPort polls the
 * thread's connected state, and WriteLog hands the thread's gathered log lines to WriteLogFile.
 */
#include "CtlLink.h"

#include <condition_variable>
#include <mutex>

#include "common/WholeFile.h"
#include "link/SerialPortName.h"
#include "link/TcpConnector.h"

// Collects the model reply the thread announces, on the thread itself.
class TCtlLink::TModelWaiter {
 public:
  void Put(const TModelReply& reply) {
    std::lock_guard lock(FMutex);
    FReply = reply;
    FCame.notify_all();
  }
  void Forget() {
    std::lock_guard lock(FMutex);
    FReply.reset();
  }
  TModelReply Wait(int ms) {
    std::unique_lock lock(FMutex);
    // The predicate returns at once when a reply is already held and ignores wakeups without one;
    // after ms without a reply FReply is still null, and that is returned.
    FCame.wait_for(lock, std::chrono::milliseconds(ms), [&] { return FReply != nullptr; });
    return FReply;
  }

 private:
  std::mutex FMutex;
  std::condition_variable FCame;
  TModelReply FReply;
};

TCtlLink::TCtlLink(const QString& port)
    : FThread(std::make_unique<TRS485CommThread>()), FWaiter(std::make_unique<TModelWaiter>()) {
  FThread->SetPortName(port);
  // DirectConnection runs the lambda on the emitting thread, so the waiting side needs no event
  // loop; the lambda keeps a raw pointer to the waiter.
  QObject::connect(
      FThread.get(), &TRS485CommThread::NewDevice, FThread.get(),
      [waiter = FWaiter.get()](const TModelReply& reply) { waiter->Put(reply); },
      Qt::DirectConnection);
  FThread->start();
}

TCtlLink::~TCtlLink() {
  // Members die in reverse declaration order, which would destroy FWaiter first; resetting FThread
  // here removes the thread, whose connection holds the raw waiter pointer, while the waiter still
  // exists.
  FThread.reset();
}

bool TCtlLink::WaitForPort(int ms, QString* reason) {
  // A serial server's connection may take up to the connector's own limit, which then says
  // why it failed.
  const QDeadlineTimer deadline(IsNetworkPortName(FThread->PortName())
                                    ? qMax(ms, TTcpConnector::kConnectTimeoutMs + 1000)
                                    : ms);
  while (!FThread->Connected()) {
    const QString error = FThread->PortErrorText();
    // An error text from the thread ends the wait at once, without waiting out the deadline.
    if (!error.isEmpty() || deadline.hasExpired()) {
      *reason = error.isEmpty() ? QStringLiteral("the port did not open") : error;
      return false;
    }
    QThread::msleep(2);
  }
  return true;
}

TModelReply TCtlLink::WaitForModel(int ms) {
  return FWaiter->Wait(ms);
}

void TCtlLink::ForgetModel() {
  FWaiter->Forget();
}

bool TCtlLink::WriteLog(const QString& file, QTextStream& err) {
  qint64 dropped = 0;
  const QStringList lines = FThread->TakeLogLines(&dropped);
  return WriteLogFile(file, lines, dropped, err);
}

bool WriteLogFile(const QString& file, const QStringList& lines, qint64 dropped, QTextStream& err) {
  QByteArray text;
  for (const QString& line : lines) {
    text += line.toLatin1() + '\n';
  }
  QString error;
  if (!WriteWholeFile(file, text, error)) {
    err << "vkd27ctl: " << error << '\n';
    return false;
  }
  // Dropped lines are only reported; the file is still written and true returned.
  if (dropped > 0) {
    err << "vkd27ctl: the log lost its " << dropped << " oldest lines\n";
  }
  return true;
}
