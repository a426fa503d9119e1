#pragma once

// The silent abort: abandons the running user operation and unwinds to the event loop,
// where the application drops it without a message. Code that must undo something on the
// way out catches it, undoes, and throws it again. Deliberately not a std::exception, so
// that handlers of real errors never swallow it.
class EAbort final {};

[[noreturn]] inline void Abort() {
  throw EAbort{};
}
