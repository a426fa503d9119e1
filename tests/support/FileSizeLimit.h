#pragma once

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QProcess>
#include <functional>

// A file-size limit stands in for a full disk: past it a write fails (SIGXFSZ ignored, as the
// programs do) or comes back short.

inline void LimitFileSize(rlim_t limit) {
  const struct rlimit value { limit, limit };
  ::setrlimit(RLIMIT_FSIZE, &value);
  ::signal(SIGXFSZ, SIG_IGN);
}

// Runs body in a child process under the limit; returns the child's exit status (0 when body
// returned true, 1 when false), or -1 when it did not end normally.
inline int RunUnderFileSizeLimit(rlim_t limit, const std::function<bool()>& body) {
  const pid_t pid = ::fork();
  if (pid == 0) {
    LimitFileSize(limit);
    ::_exit(body() ? 0 : 1);
  }
  int status = 0;
  if (pid < 0 || ::waitpid(pid, &status, 0) != pid) {
    return -1;
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Starts the process under the limit.
inline void SetFileSizeLimit(QProcess& process, rlim_t limit) {
  process.setChildProcessModifier([limit] { LimitFileSize(limit); });
}
