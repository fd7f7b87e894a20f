#include "platform/printer.h"

#include <cctype>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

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

}  // namespace

PrinterJob::~PrinterJob() { (void)Close(); }

PrinterStatus PrinterJob::Open() {
  if (destination_.empty()) return {PrinterFault::NotReady, "PRINTER NOT READY: NO DESTINATION"};
  if (!IsCommand(destination_)) {
    fd_ = ::open(destination_.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
    if (fd_ < 0) return Failure(PrinterFault::NotReady, errno);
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
  return {};
}

PrinterStatus PrinterJob::Write(std::string_view bytes) {
  if (fd_ < 0) {
    PrinterStatus opened = Open();
    if (!opened.ok()) return opened;
  }
  IgnoreSigpipe guard;
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd_, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return Failure(PrinterFault::WriteFailed, errno);
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return {};
}

PrinterStatus PrinterJob::Close() {
  PrinterStatus status;
  if (fd_ >= 0) {
    if (::close(fd_) != 0 && errno != EINTR)
      status = Failure(PrinterFault::WriteFailed, errno);
    fd_ = -1;
  }
  if (child_ > 0) {
    int wstatus = 0;
    pid_t r;
    do {
      r = ::waitpid(child_, &wstatus, 0);
    } while (r < 0 && errno == EINTR);
    child_ = -1;
    if (r > 0 && !(WIFEXITED(wstatus) && WEXITSTATUS(wstatus) == 0) && status.ok()) {
      status = {PrinterFault::WriteFailed, "PRINTER FAULT: THE PRINT COMMAND FAILED"};
    }
  }
  return status;
}

}  // namespace vorta
