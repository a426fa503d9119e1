#pragma once

// A wake-up signal another thread can raise to cut a wait short (an eventfd): a raised
// signal stays raised until a wait consumes it, so a wake-up is never lost.
class TWakeUp {
 public:
  TWakeUp();
  ~TWakeUp();
  TWakeUp(const TWakeUp&) = delete;
  TWakeUp& operator=(const TWakeUp&) = delete;

  void Raise() const;
  // Lowers the signal; true when it was raised.
  bool Consume() const;
  // Waits up to timeoutMs for the signal and consumes it; true when it came.
  bool Wait(int timeoutMs) const;
  int Fd() const { return FFd; }

 private:
  int FFd = -1;
};
