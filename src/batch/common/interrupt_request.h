// Ctrl-C (SIGINT), SIGTERM and SIGHUP during a long batch run, such as a sweep: instead of ending
// the process where it stands, which would leave a temporary output file behind, the signal is
// noted; the run stops at its next row, cleans up, and then ends by the same signal so that the
// caller sees what ended it.
#pragma once

#include <csignal>

namespace vorta {

class InterruptRequest {
 public:
  // Installs the handlers; the previous actions come back with the destructor.
  InterruptRequest();
  ~InterruptRequest();
  InterruptRequest(const InterruptRequest&) = delete;
  InterruptRequest& operator=(const InterruptRequest&) = delete;

  // The signal that asked the run to stop, or 0.
  int Signal() const;

  // Puts the previous actions back and ends the process by `sig` with its default action.
  [[noreturn]] void EndBy(int sig);

 private:
  struct sigaction previous_[3]{};
};

}  // namespace vorta
