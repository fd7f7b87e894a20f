/*
 * Has a separate program compute the layout and reads the box centres from its answer. The request
 * reaches the child as a file on standard input, while standard output and standard error come
 * back through two pipes. RunLayoutProgram starts the child, drains both pipes with ReadBoth,
 * collects the exit status and then parses the answer. The Fd guards close the descriptors on
 * every return.
 */
#include "batch/pictures/layout_program.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

extern char** environ;

namespace vorta {
namespace {

constexpr const char* LayoutProgramName = "vorta-layout";

// The environment variable wins when it is set and not empty. Otherwise the program is looked for
// beside the running executable, so /usr/bin/vorta leads to /usr/bin/vorta-layout.
std::string LayoutProgramPath() {
  if (const char* env = std::getenv("VORTA_LAYOUT_PROGRAM"); env && *env) return env;
  std::error_code ec;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) return LayoutProgramName;
  return (self.parent_path() / LayoutProgramName).string();
}

// A file descriptor closed when it goes out of scope.
struct Fd {
  // -1 stands for no descriptor. Pass an Fd by reference, since a copy would close the same number
  // a second time.
  int fd = -1;
  ~Fd() {
    if (fd >= 0) ::close(fd);
  }
  // Resetting to -1 keeps the destructor from closing again and tells ReadBoth that this pipe has
  // ended.
  void Close() {
    if (fd >= 0) ::close(fd);
    fd = -1;
  }
};

// The request as an unlinked temporary file the program reads as its standard input, so that
// writing it can never wait on the program.
bool RequestFile(const std::string& text, Fd& file, std::string& error) {
  const char* tmp = std::getenv("TMPDIR");
  std::string name = std::string(tmp && *tmp ? tmp : "/tmp") + "/vorta-layout.XXXXXX";
  file.fd = ::mkstemp(name.data());
  if (file.fd < 0) {
    error = std::string("cannot make a temporary file for the layout: ") + std::strerror(errno);
    return false;
  }
  ::unlink(name.c_str());
  // Counts the bytes already written, so a short write continues where it stopped and an
  // interrupted one is repeated.
  std::size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = ::write(file.fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      error = std::string("cannot write the layout request: ") + std::strerror(errno);
      return false;
    }
    done += static_cast<std::size_t>(n);
  }
  ::lseek(file.fd, 0, SEEK_SET);
  return true;
}

// Reads both pipes to their ends.
void ReadBoth(Fd& out, Fd& err, std::string& outText, std::string& errText) {
  char buf[8192];
  // Both pipes are served together. Reading one to its end first could hang: the child would block
  // on the other once that pipe was full, and never close the first.
  while (out.fd >= 0 || err.fd >= 0) {
    // poll ignores an entry whose descriptor is -1, so a pipe that has ended drops out while the
    // other is still read.
    pollfd fds[2] = {{out.fd, POLLIN, 0}, {err.fd, POLLIN, 0}};
    if (::poll(fds, 2, -1) < 0) {
      if (errno == EINTR) continue;
      break;
    }
    for (int i = 0; i < 2; ++i) {
      Fd& f = i == 0 ? out : err;
      if (f.fd < 0 || fds[i].revents == 0) continue;
      const ssize_t n = ::read(f.fd, buf, sizeof buf);
      if (n < 0 && errno == EINTR) continue;
      // Zero is the end of the pipe; a read error is treated the same way, and what has arrived is
      // kept.
      if (n <= 0) {
        f.Close();
        continue;
      }
      (i == 0 ? outText : errText).append(buf, static_cast<std::size_t>(n));
    }
  }
}

}  // namespace

std::optional<std::vector<Point>> RunLayoutProgram(const LayoutRequest& request,
                                                   std::string& error) {
  const std::string program = LayoutProgramPath();
  // Tested ahead of the spawn so that the message can tell the user what to do about it.
  if (::access(program.c_str(), X_OK) != 0) {
    error = "the layout program " + program +
            " is missing (build it with the program, or give node positions with --layout FILE)";
    return std::nullopt;
  }
  Fd input;
  if (!RequestFile(LayoutRequestText(request), input, error)) return std::nullopt;
  int outPipe[2], errPipe[2];
  // O_CLOEXEC closes the original pipe ends in the child; the copies dup2 makes as descriptors 1
  // and 2 stay open.
  if (::pipe2(outPipe, O_CLOEXEC) != 0) {
    error = std::string("cannot start the layout program: ") + std::strerror(errno);
    return std::nullopt;
  }
  // The guards take over the first pipe at once, so a failure to make the second one still closes
  // it.
  Fd outRead{outPipe[0]}, outWrite{outPipe[1]};
  if (::pipe2(errPipe, O_CLOEXEC) != 0) {
    error = std::string("cannot start the layout program: ") + std::strerror(errno);
    return std::nullopt;
  }
  Fd errRead{errPipe[0]}, errWrite{errPipe[1]};

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The copy shares its file offset with input.fd, which RequestFile has moved back to 0, so the
  // child reads the request from its beginning.
  posix_spawn_file_actions_adddup2(&actions, input.fd, 0);
  posix_spawn_file_actions_adddup2(&actions, outWrite.fd, 1);
  posix_spawn_file_actions_adddup2(&actions, errWrite.fd, 2);
  char* argv[] = {const_cast<char*>(program.c_str()), nullptr};
  pid_t pid = 0;
  // posix_spawn returns the error number itself, which is why strerror is given spawned and not
  // errno.
  const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  // The parent has to drop its write ends before ReadBoth: while one is open, the pipe does not
  // report its end and the read loop would wait forever.
  outWrite.Close();
  errWrite.Close();
  input.Close();
  if (spawned != 0) {
    error = "cannot start the layout program " + program + ": " + std::strerror(spawned);
    return std::nullopt;
  }
  std::string answer, messages;
  ReadBoth(outRead, errRead, answer, messages);
  int status = 0;
  // Comes after the pipes are drained, as a child blocked on a full pipe would not exit. An
  // interrupted wait is repeated.
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {}
  // A child ended by a signal counts as failed, as does a nonzero exit code. What it wrote to
  // standard error becomes the reason.
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    while (!messages.empty() && messages.back() == '\n') messages.pop_back();
    error = "the layout program failed" + (messages.empty() ? std::string() : ": " + messages);
    return std::nullopt;
  }
  std::vector<Point> centres;
  // The number of boxes goes along so that the answer can be held against the request.
  if (!ParseLayoutAnswer(answer, request.boxes.size(), centres, error)) return std::nullopt;
  return centres;
}

}  // namespace vorta
