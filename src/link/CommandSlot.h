#pragma once

#include <QByteArray>
#include <condition_variable>
#include <mutex>

enum TCommandChaceState { ccsNone, ccsPlaced, ccsSending, ccsReturn, ccsTimeOut };

// The one command handed from the user interface to the communication thread.
struct TCommandCache {
  QByteArray CommandStr;
  int CommandTimeout = 0;
  TCommandChaceState CacheState = ccsNone;
  QByteArray ResultStr;
  int TryCount = 0;
  bool WantReturn = false;
  quint32 SendTick = 0;
  quint32 PlaceTick = 0;
  // Tags each placed command, so an outcome meant for a command its caller gave up on
  // never reaches the next one.
  quint64 CommandId = 0;
  // Sent only while the link count is this one (0: to any station); else it ends unsent,
  // with LinkChanged.
  quint64 ForLink = 0;
  bool LinkChanged = false;
};

struct TSlotOutcome {
  TCommandChaceState State = ccsNone;
  QByteArray ResultStr;
  bool LinkChanged = false;
};

// The command slot under its lock. The caller waits on a condition that every change of
// state signals, so it learns the outcome the moment the thread has it.
class TCommandSlot {
 public:
  // Places a command and returns its tag.
  quint64 Place(const QByteArray& frame, int timeoutMs, bool wantReturn, quint64 forLink = 0);

  // Waits for the outcome of command id, at most waitMs. On time-out the slot is given up
  // (ccsNone) and the outcome is ccsTimeOut with no result.
  TSlotOutcome WaitOutcome(quint64 id, int waitMs);

  // Runs f(cache) under the lock and wakes the waiting caller afterwards.
  template <class F>
  auto Update(F&& f) {
    std::lock_guard lock(FMutex);
    struct Notify {
      std::condition_variable& cv;
      ~Notify() { cv.notify_all(); }
    } notify{FChanged};
    return f(FCache);
  }

 private:
  std::mutex FMutex;
  std::condition_variable FChanged;
  TCommandCache FCache;
  quint64 FLastId = 0;
};
