#include "core/files/input_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace vorta {
namespace {

bool Refuse(InputFailure& failure, InputRefusal refusal, int cause = 0) {
  failure.refusal = refusal;
  failure.cause = cause;
  return false;
}

}  // namespace

bool ReadInputFile(const std::string& path, std::size_t limit, std::string& text,
                   InputFailure& failure, std::optional<char> endMark) {
  failure = {};
  failure.limit = limit;
  text.clear();
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) return Refuse(failure, InputRefusal::CannotOpen, errno);
  struct stat st;
  if (::fstat(fd, &st) != 0) {
    const int e = errno;
    ::close(fd);
    return Refuse(failure, InputRefusal::CannotOpen, e);
  }
  if (!S_ISREG(st.st_mode)) {
    ::close(fd);
    return Refuse(failure,
                  S_ISDIR(st.st_mode) ? InputRefusal::Directory : InputRefusal::NotRegularFile);
  }
  if (!endMark && static_cast<unsigned long long>(st.st_size) > limit) {
    ::close(fd);
    return Refuse(failure, InputRefusal::TooLarge);
  }
  if (!endMark) text.reserve(static_cast<std::size_t>(st.st_size));
  char buffer[65536];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0) {
      if (errno == EINTR) continue;
      const int e = errno;
      ::close(fd);
      text.clear();
      return Refuse(failure, InputRefusal::ReadFailed, e);
    }
    if (n == 0) break;
    const std::size_t from = text.size();
    text.append(buffer, static_cast<std::size_t>(n));
    if (endMark) {
      if (const std::size_t at = text.find(*endMark, from); at != std::string::npos) {
        text.resize(at + 1);
        break;
      }
    }
    // A file that grows while it is read is held to the same limit.
    if (text.size() > limit) {
      ::close(fd);
      text.clear();
      return Refuse(failure, InputRefusal::TooLarge);
    }
  }
  ::close(fd);
  return true;
}

std::string SizeText(std::size_t bytes) {
  if (bytes >= (1u << 20) && bytes % (1u << 20) == 0) return std::to_string(bytes >> 20) + " MiB";
  if (bytes >= (1u << 10) && bytes % (1u << 10) == 0) return std::to_string(bytes >> 10) + " KiB";
  return std::to_string(bytes) + " bytes";
}

std::string InputFailureText(const InputFailure& failure) {
  switch (failure.refusal) {
    case InputRefusal::None: return "";
    case InputRefusal::CannotOpen:
    case InputRefusal::ReadFailed: return std::strerror(failure.cause);
    case InputRefusal::Directory: return "a folder, not a file";
    case InputRefusal::NotRegularFile:
      return "not a regular file (a FIFO, a device or a socket is not read)";
    case InputRefusal::TooLarge: return "larger than " + SizeText(failure.limit);
  }
  return "";
}

}  // namespace vorta
