#pragma once

// While the frame talks to the door station the window keeps painting and its timers keep
// running, but mouse and key input is thrown away (not queued for later) and no second
// exchange may start. A TBusyScope marks such a stretch; scopes nest.

class TBusyScope {
 public:
  // The first scope shows the hourglass and starts dropping input.
  TBusyScope();
  ~TBusyScope();
  TBusyScope(const TBusyScope&) = delete;
  TBusyScope& operator=(const TBusyScope&) = delete;
};

// True while any TBusyScope lives. A timer whose tick would talk to the door station skips
// the tick while this is true.
bool ExchangeRunning();

// Lets the window repaint and the timers run. Input that arrived meanwhile is dropped; call it
// only inside a TBusyScope.
void PumpEvents();
