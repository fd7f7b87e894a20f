#include "platform/printer.h"

#include <cctype>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <thread>

extern char** environ;

namespace vorta {
namespace {

bool IsCommand(const std::string& destination) {
  return !destination.empty() && destination[0] == '|';
}

// The cause in the upper case of the program's messages, e.g. "PRINTER NOT READY: NO SUCH FILE
// OR DIRECTORY".
PrinterStatus Failure(PrinterFault fault, int error) {
  std::string reason = fault == PrinterFault::NotReady ? "PRINTER NOT READY: " : "PRINTER FAULT: ";
  for (const char* c = std::strerror(error); *c; ++c)
    reason += static_cast<char>(std::toupper(static_cast<unsigned char>(*c)));
  return {fault, reason};
}

// A print command that has gone away must not end the program with SIGPIPE: while a line is
// written the signal is ignored, and the write fails with EPIPE instead.
class IgnoreSigpipe {
 public:
  IgnoreSigpipe() {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGPIPE, &ignore, &saved_);
  }
  ~IgnoreSigpipe() { sigaction(SIGPIPE, &saved_, nullptr); }
  IgnoreSigpipe(const IgnoreSigpipe&) = delete;
  IgnoreSigpipe& operator=(const IgnoreSigpipe&) = delete;

 private:
  struct sigaction saved_ {};
};

const PrinterStatus kStalled{PrinterFault::WriteFailed, "PRINTER FAULT: THE PRINTER TAKES NO DATA"};

void SetNonBlocking(int fd, bool on) {
  const int flags = ::fcntl(fd, F_GETFL);
  if (flags >= 0) ::fcntl(fd, F_SETFL, on ? (flags | O_NONBLOCK) : (flags & ~O_NONBLOCK));
}

}  // namespace

std::string PrinterDestinationProblem(const std::string& destination) {
  if (IsCommand(destination) && destination.find_first_not_of(" \t", 1) == std::string::npos)
    return "BAD PRINTER DESTINATION: NO COMMAND AFTER |";
  return {};
}

PrinterJob::~PrinterJob() { (void)Close(); }

PrinterStatus PrinterJob::Open() {
  if (destination_.empty()) return {PrinterFault::NotReady, "PRINTER NOT READY: NO DESTINATION"};
  if (std::string problem = PrinterDestinationProblem(destination_); !problem.empty())
    return {PrinterFault::NotReady, problem};
  if (!IsCommand(destination_)) {
    // Opened without waiting: a FIFO that nobody reads would hold open() for ever.
    fd_ =
        ::open(destination_.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NONBLOCK, 0666);
    if (fd_ < 0) {
      if (errno == ENXIO)
        return {PrinterFault::NotReady, "PRINTER NOT READY: NOTHING READS FROM IT"};
      return Failure(PrinterFault::NotReady, errno);
    }
    struct stat st;
    waitForData_ = ::fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode);
    if (!waitForData_) SetNonBlocking(fd_, false);
    return {};
  }

  int ends[2];
  if (::pipe2(ends, O_CLOEXEC) != 0) return Failure(PrinterFault::NotReady, errno);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, ends[0], STDIN_FILENO);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
  std::string command = destination_.substr(1);
  char sh[] = "/bin/sh", dashC[] = "-c";
  char* argv[] = {sh, dashC, command.data(), nullptr};
  pid_t pid = -1;
  const int spawned = posix_spawn(&pid, "/bin/sh", &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(ends[0]);
  if (spawned != 0) {
    ::close(ends[1]);
    return Failure(PrinterFault::NotReady, spawned);
  }
  fd_ = ends[1];
  child_ = pid;
  waitForData_ = true;
  SetNonBlocking(fd_, true);
  return {};
}

PrinterStatus PrinterJob::Write(std::string_view bytes) {
  if (stalled_) return kStalled;
  if (fd_ < 0) {
    PrinterStatus opened = Open();
    if (!opened.ok()) return opened;
  }
  return WriteWithin(bytes);
}

// Writes one line. A pipe, FIFO or device that takes nothing for the wait limit stalls the job.
PrinterStatus PrinterJob::WriteWithin(std::string_view bytes) {
  IgnoreSigpipe guard;
  const auto deadline = std::chrono::steady_clock::now() + waitLimit_;
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd_, bytes.data(), bytes.size());
    if (n >= 0) {
      bytes.remove_prefix(static_cast<std::size_t>(n));
      continue;
    }
    if (errno == EINTR) continue;
    if (!(waitForData_ && (errno == EAGAIN || errno == EWOULDBLOCK)))
      return Failure(PrinterFault::WriteFailed, errno);
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    struct pollfd p {
      fd_, POLLOUT, 0
    };
    if (left.count() <= 0 || (::poll(&p, 1, static_cast<int>(left.count())) == 0)) {
      stalled_ = true;
      return kStalled;
    }
  }
  return {};
}

PrinterStatus PrinterJob::Close() {
  PrinterStatus status;
  if (fd_ >= 0) {
    if (::close(fd_) != 0 && errno != EINTR) status = Failure(PrinterFault::WriteFailed, errno);
    fd_ = -1;
  }
  waitForData_ = false;
  if (child_ > 0) {
    // The command has the whole report; it may take the wait limit to end (none once it stopped
    // taking data).
    const auto deadline =
        std::chrono::steady_clock::now() + (stalled_ ? waitLimit_.zero() : waitLimit_);
    int wstatus = 0;
    pid_t r;
    for (;;) {
      r = ::waitpid(child_, &wstatus, WNOHANG);
      if (r != 0 && !(r < 0 && errno == EINTR)) break;
      if (r == 0 && std::chrono::steady_clock::now() >= deadline) break;
      if (r == 0) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    const pid_t child = child_;
    child_ = -1;
    if (r == 0) {
      // Still running: it goes on, and is reaped when it ends so that it leaves no zombie.
      std::thread([child] {
        while (::waitpid(child, nullptr, 0) < 0 && errno == EINTR) {}
      }).detach();
      if (status.ok())
        status = {PrinterFault::Unfinished, "PRINT COMMAND NOT FINISHED: IT GOES ON RUNNING"};
    } else if (r > 0 && !(WIFEXITED(wstatus) && WEXITSTATUS(wstatus) == 0) && status.ok()) {
      status = {PrinterFault::WriteFailed, "PRINTER FAULT: THE PRINT COMMAND FAILED"};
    }
  }
  stalled_ = false;
  return status;
}

}  // namespace vorta
