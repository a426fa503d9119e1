/*
 * Probes every port side by side. Each TProbeRun owns the communication thread for one port, and
 * that thread stores the model reply under a mutex. The caller's thread polls all runs every 10 ms
 * until each has finished or the wait has run out. It then destroys the threads and collects the
 * results in the order the ports were given.
 */
#include "ops/StationFinder.h"

#include <QDeadlineTimer>
#include <QThread>
#include <memory>
#include <mutex>

#include "link/RS485CommThread.h"
#include "link/SerialPortFacts.h"
#include "protocol/ParamCommands.h"

namespace {

constexpr int kPollMs = 10;

// One port's communication thread and what it found; the thread reports the model on its
// own thread.
struct TProbeRun {
  explicit TProbeRun(const QString& port) : Thread(std::make_unique<TRS485CommThread>()) {
    Result.Port = port;
    Thread->SetPortName(port);
    QObject::connect(
        Thread.get(), &TRS485CommThread::NewDevice, Thread.get(),
        [this](const TModelReply& reply) {
          std::lock_guard lock(Mutex);
          Reply = reply;
        },
        Qt::DirectConnection);
  }

  // True once the port has an answer either way.
  bool Finished() {
    if (Done) {
      return true;
    }
    {
      std::lock_guard lock(Mutex);
      if (Reply) {
        Result.Model = Reply->Modal();
        Result.ParamVer = static_cast<char>(Reply->ParamVer());
        Done = true;
      }
    }
    // A lost connection with no error text does not finish the port; it waits on until the
    // deadline.
    if (!Done && !Thread->Connected()) {
      Result.Error = Thread->PortErrorText();
      Done = !Result.Error.isEmpty();
    }
    return Done;
  }

  std::unique_ptr<TRS485CommThread> Thread;
  std::mutex Mutex;
  TModelReply Reply;
  TPortProbe Result;
  bool Done = false;
};

}  // namespace

std::vector<TPortProbe> FindStations(const QStringList& ports,
                                     const std::function<void(int done, int total)>& progress,
                                     int waitMs) {
  std::vector<std::unique_ptr<TProbeRun>> runs;
  for (const QString& port : ports) {
    runs.push_back(std::make_unique<TProbeRun>(port));
    runs.back()->Thread->start();
  }
  const auto total = static_cast<int>(runs.size());
  const QDeadlineTimer deadline(waitMs);
  int reported = -1;
  for (;;) {
    int done = 0;
    for (const auto& run : runs) {
      done += run->Finished() ? 1 : 0;
    }
    // When the deadline passes, the count is forced to total so the last report reads total of
    // total. Ports still unfinished keep an empty Model and Error.
    const bool over = done == total || deadline.hasExpired();
    if (over) {
      done = total;
    }
    // reported starts at -1, so the first poll reports even 0 done.
    if (progress && done != reported) {
      progress(done, total);
      reported = done;
    }
    if (over) {
      break;
    }
    QThread::msleep(kPollMs);
  }
  std::vector<TPortProbe> results;
  for (auto& run : runs) {
    run->Thread.reset();  // stops the thread and closes the port
    results.push_back(run->Result);
  }
  return results;
}

QStringList FreeSerialPorts() {
  QStringList ports;
  for (const TSerialPortFacts& facts : PresentSerialPorts()) {
    if (facts.Exists && facts.Openable && !facts.Held) {
      ports << (facts.StableName.isEmpty() ? facts.Device : facts.StableName);
    }
  }
  return ports;
}
