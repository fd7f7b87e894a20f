#include "platform/terminal_signals.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace vorta {
namespace {

constexpr int kTerminating[] = {SIGINT, SIGQUIT};
// Asked to end from outside (kill, a closed terminal window): the main flow ends the run itself,
// so that it can keep an unsaved model first.
constexpr int kEndRequests[] = {SIGTERM, SIGHUP};
constexpr int kCrashing[] = {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL};
constexpr int kOthers[] = {SIGTSTP, SIGCONT, SIGWINCH};
constexpr std::size_t kSequenceMax = 256;

// Everything a handler touches. Written by the main flow before `armed` is set.
struct SignalState {
  volatile sig_atomic_t armed = 0;
  volatile sig_atomic_t programMode = 0;  // the terminal is in the program's mode
  volatile sig_atomic_t resized = 0;
  volatile sig_atomic_t resumed = 0;
  volatile sig_atomic_t endRequest = 0;  // the signal that asked the program to end, or 0
  int fd = -1;
  termios shell{};
  termios program{};
  char leave[kSequenceMax] = {};
  std::size_t leaveLength = 0;
  char enter[kSequenceMax] = {};
  std::size_t enterLength = 0;
  int wakeRead = -1;
  int wakeWrite = -1;
  bool installed[NSIG] = {};
  struct sigaction previous[NSIG] = {};
  bool atExitRegistered = false;
};

SignalState state;

void WriteAll(int fd, const char* bytes, std::size_t length) {
  while (length > 0) {
    ssize_t n = write(fd, bytes, length);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;  // the terminal is gone; nothing more can be done
    bytes += n;
    length -= static_cast<std::size_t>(n);
  }
}

void Wake() {
  if (state.wakeWrite < 0) return;
  char b = 1;
  ssize_t n = write(state.wakeWrite, &b, 1);
  (void)n;  // a full pipe already wakes the reader
}

void EnterProgramModeNow() {
  if (!state.armed) return;
  tcsetattr(state.fd, TCSANOW, &state.program);
  if (!state.programMode) {
    WriteAll(state.fd, state.enter, state.enterLength);
    state.programMode = 1;
  }
}

bool IsCrash(int sig) {
  for (int s : kCrashing) {
    if (s == sig) return true;
  }
  return false;
}

// Terminating and crash signals: restore the terminal, put the previous action back and let it
// act. A fault raised by an instruction simply happens again on return, now reaching the
// previous action (a sanitizer's report, or the core dump) with its own details; a signal sent
// by someone is raised anew.
void OnEnd(int sig, siginfo_t* info, void*) {
  int savedErrno = errno;
  RestoreTerminalNow();
  sigaction(sig, &state.previous[sig], nullptr);
  state.installed[sig] = false;
  bool fault = IsCrash(sig) && info != nullptr && info->si_code > 0;
  if (!fault) raise(sig);  // delivered as soon as this handler returns
  errno = savedErrno;
}

// SIGTERM, SIGHUP: noted for the main flow, which ends the run at its next key read or poll. A
// second request before that ends the program at once, as OnEnd does.
void OnEndRequest(int sig, siginfo_t* info, void* context) {
  if (state.endRequest != 0) {
    OnEnd(sig, info, context);
    return;
  }
  int savedErrno = errno;
  state.endRequest = sig;
  Wake();
  errno = savedErrno;
}

// SIGTSTP: restore the terminal and stop; SIGCONT brings the program's mode back.
void OnStop(int) {
  int savedErrno = errno;
  RestoreTerminalNow();
  struct sigaction ours {};
  struct sigaction stop {};
  stop.sa_handler = SIG_DFL;
  sigemptyset(&stop.sa_mask);
  sigaction(SIGTSTP, &stop, &ours);
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGTSTP);
  sigprocmask(SIG_UNBLOCK, &set, nullptr);
  raise(SIGTSTP);  // the process stops here until it is continued
  sigaction(SIGTSTP, &ours, nullptr);
  errno = savedErrno;
}

void OnContinue(int) {
  int savedErrno = errno;
  EnterProgramModeNow();
  state.resumed = 1;
  Wake();
  errno = savedErrno;
}

void OnResize(int) {
  int savedErrno = errno;
  state.resized = 1;
  Wake();
  errno = savedErrno;
}

// Puts `act` in force for `sig`, keeping the previous action to put back later. With
// `keepIgnored` a signal the parent ignores stays ignored.
void Install(int sig, struct sigaction act, bool keepIgnored) {
  struct sigaction old {};
  if (sigaction(sig, nullptr, &old) != 0) return;
  if (keepIgnored && old.sa_handler == SIG_IGN) return;
  sigemptyset(&act.sa_mask);
  if (sigaction(sig, &act, &state.previous[sig]) == 0) state.installed[sig] = true;
}

void Install(int sig, void (*handler)(int), bool keepIgnored) {
  struct sigaction act {};
  act.sa_handler = handler;
  act.sa_flags = SA_RESTART;
  Install(sig, act, keepIgnored);
}

void InstallEnd(int sig, bool keepIgnored) {
  struct sigaction act {};
  act.sa_sigaction = OnEnd;
  // The alternate stack (when the sanitizers or anyone set one up) lets a stack overflow reach us.
  act.sa_flags = SA_SIGINFO | SA_ONSTACK;
  Install(sig, act, keepIgnored);
}

void InstallEndRequest(int sig) {
  struct sigaction act {};
  act.sa_sigaction = OnEndRequest;
  act.sa_flags = SA_SIGINFO | SA_RESTART;
  Install(sig, act, true);
}

void CopySequence(std::string_view from, char* to, std::size_t& length) {
  length = from.size() < kSequenceMax ? from.size() : kSequenceMax;
  std::memcpy(to, from.data(), length);
}

}  // namespace

bool InstallTerminalSignals() {
  int fds[2];
  if (pipe(fds) != 0) return false;
  for (int fd : fds) {
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
    fcntl(fd, F_SETFD, FD_CLOEXEC);
  }
  state.wakeRead = fds[0];
  state.wakeWrite = fds[1];
  state.resized = 0;
  state.resumed = 0;
  state.endRequest = 0;
  for (int sig : kTerminating) InstallEnd(sig, true);
  for (int sig : kEndRequests) InstallEndRequest(sig);
  for (int sig : kCrashing) InstallEnd(sig, false);
  Install(SIGTSTP, OnStop, true);
  Install(SIGCONT, OnContinue, false);
  Install(SIGWINCH, OnResize, false);
  if (!state.atExitRegistered) {
    state.atExitRegistered = true;
    std::atexit(RestoreTerminalNow);  // covers an exit() from anywhere in the program
  }
  return true;
}

void ArmTerminalRestore(int fd, const termios& shell, const termios& program,
                        std::string_view leave, std::string_view enter) {
  state.armed = 0;
  state.fd = fd;
  state.shell = shell;
  state.program = program;
  CopySequence(leave, state.leave, state.leaveLength);
  CopySequence(enter, state.enter, state.enterLength);
  state.programMode = 1;
  state.armed = 1;
}

void NoteTerminalRestored() { state.programMode = 0; }

void RemoveTerminalSignals() {
  state.armed = 0;
  state.programMode = 0;
  auto restore = [](int sig) {
    if (state.installed[sig]) sigaction(sig, &state.previous[sig], nullptr);
    state.installed[sig] = false;
  };
  for (int sig : kTerminating) restore(sig);
  for (int sig : kEndRequests) restore(sig);
  for (int sig : kCrashing) restore(sig);
  for (int sig : kOthers) restore(sig);
  for (int* fd : {&state.wakeRead, &state.wakeWrite}) {
    if (*fd >= 0) close(*fd);
    *fd = -1;
  }
}

void RestoreTerminalNow() {
  if (!state.armed || !state.programMode) return;
  state.programMode = 0;
  WriteAll(state.fd, state.leave, state.leaveLength);
  tcsetattr(state.fd, TCSANOW, &state.shell);
}

TerminalEvents TakeTerminalEvents() {
  TerminalEvents e;
  e.resized = state.resized != 0;
  state.resized = 0;
  e.resumed = state.resumed != 0;
  state.resumed = 0;
  return e;
}

int EndRequested() { return state.endRequest; }

void ResendEndSignal(int sig) {
  struct sigaction act {};
  act.sa_handler = SIG_DFL;
  sigemptyset(&act.sa_mask);
  sigaction(sig, &act, nullptr);
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, sig);
  sigprocmask(SIG_UNBLOCK, &set, nullptr);
  raise(sig);
  std::_Exit(128 + sig);  // the default action of these signals ends the process before this
}

int TerminalWakeFd() { return state.wakeRead; }

void DrainTerminalWake() {
  if (state.wakeRead < 0) return;
  char buffer[64];
  while (read(state.wakeRead, buffer, sizeof buffer) > 0) {}
}

}  // namespace vorta
