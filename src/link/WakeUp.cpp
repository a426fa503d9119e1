/*
 * Wraps an eventfd counter: Raise adds 1, Consume reads and clears it, and Wait polls for it
 * before consuming.
 */
#include "link/WakeUp.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <cstdint>

TWakeUp::TWakeUp() : FFd(eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)) {}

TWakeUp::~TWakeUp() {
  if (FFd >= 0) {
    close(FFd);
  }
}

void TWakeUp::Raise() const {
  const std::uint64_t one = 1;
  [[maybe_unused]] const ssize_t n = write(FFd, &one, sizeof one);
}

bool TWakeUp::Consume() const {
  std::uint64_t value = 0;
  // One read returns the whole count and resets it to 0, so many Raise calls are cleared by one
  // Consume.
  return read(FFd, &value, sizeof value) == sizeof value;
}

bool TWakeUp::Wait(int timeoutMs) const {
  pollfd pfd{FFd, POLLIN, 0};
  if (poll(&pfd, 1, timeoutMs) > 0 && (pfd.revents & POLLIN) != 0) {
    return Consume();
  }
  return false;
}
