#include "batch/common/interrupt_request.h"

#include <unistd.h>

namespace vorta {
namespace {

constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP};

// The one flag a handler may set.
volatile std::sig_atomic_t gRequested = 0;

extern "C" void NoteInterrupt(int sig) { gRequested = sig; }

}  // namespace

InterruptRequest::InterruptRequest() {
  gRequested = 0;
  struct sigaction action {};
  action.sa_handler = NoteInterrupt;
  sigemptyset(&action.sa_mask);
  for (int i = 0; i < 3; ++i) {
    sigaction(kSignals[i], nullptr, &previous_[i]);
    // A signal the parent ignores (nohup, a background job) stays ignored.
    if (previous_[i].sa_handler != SIG_IGN) sigaction(kSignals[i], &action, nullptr);
  }
}

InterruptRequest::~InterruptRequest() {
  for (int i = 0; i < 3; ++i) sigaction(kSignals[i], &previous_[i], nullptr);
}

int InterruptRequest::Signal() const { return gRequested; }

void InterruptRequest::EndBy(int sig) {
  for (int i = 0; i < 3; ++i) sigaction(kSignals[i], &previous_[i], nullptr);
  std::signal(sig, SIG_DFL);
  std::raise(sig);
  _exit(128 + sig);
}

}  // namespace vorta
