#pragma once

// While the frame talks to the door station the window keeps painting and its timers keep
// running, but mouse and key input is thrown away (not queued for later) and no second
// exchange may start. A TBusyScope marks such a stretch; scopes nest.
//
// A poll the user did not start (the card reader while scanning) runs quiet instead: no
// hourglass, and the user's input waits until the poll is over rather than being thrown
// away, so typing while the reader is polled loses nothing.

#include <QPointer>
#include <QWidget>
#include <initializer_list>
#include <utility>
#include <vector>

enum class TBusyLook { Hourglass, Quiet };

class TBusyScope {
 public:
  // The first scope decides the look: the hourglass and dropped input, or quiet.
  explicit TBusyScope(TBusyLook look = TBusyLook::Hourglass);
  ~TBusyScope();
  TBusyScope(const TBusyScope&) = delete;
  TBusyScope& operator=(const TBusyScope&) = delete;
};

// True while any TBusyScope lives. A timer whose tick would talk to the door station skips
// the tick while this is true.
bool ExchangeRunning();

// Lets the window repaint and the timers run. Input that arrived meanwhile is dropped, or
// inside a quiet scope left waiting; call it only inside a TBusyScope.
void PumpEvents();

// Disables widgets for its lifetime, so the user sees that they cannot be used while the
// station is talked to, rather than typing into them for nothing. Each gets its own state
// back, and the focus returns to the widget that had it.
class TBusyWidgets {
 public:
  explicit TBusyWidgets(std::initializer_list<QWidget*> widgets);
  ~TBusyWidgets();
  TBusyWidgets(const TBusyWidgets&) = delete;
  TBusyWidgets& operator=(const TBusyWidgets&) = delete;

 private:
  std::vector<std::pair<QPointer<QWidget>, bool>> FWidgets;
  QPointer<QWidget> FFocus;
};
