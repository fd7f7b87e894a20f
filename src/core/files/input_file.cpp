#include "core/files/input_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string_view>

namespace vorta {
namespace {

bool Refuse(InputFailure& failure, InputRefusal refusal, int cause = 0) {
  failure.refusal = refusal;
  failure.cause = cause;
  return false;
}

// Opens `path` without waiting and checks that it is a regular file of at most `limit` bytes;
// the descriptor, or -1 with `failure` set.
int OpenChecked(const std::string& path, std::size_t limit, InputFailure& failure) {
  failure = {};
  failure.limit = limit;
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) {
    Refuse(failure, InputRefusal::CannotOpen, errno);
    return -1;
  }
  struct stat st;
  InputRefusal refusal = InputRefusal::None;
  int cause = 0;
  if (::fstat(fd, &st) != 0) {
    refusal = InputRefusal::CannotOpen;
    cause = errno;
  } else if (S_ISDIR(st.st_mode)) {
    refusal = InputRefusal::Directory;
  } else if (!S_ISREG(st.st_mode)) {
    refusal = InputRefusal::NotRegularFile;
  } else if (static_cast<unsigned long long>(st.st_size) > limit) {
    refusal = InputRefusal::TooLarge;
  }
  if (refusal == InputRefusal::None) return fd;
  ::close(fd);
  Refuse(failure, refusal, cause);
  return -1;
}

}  // namespace

InputFileBuffer::~InputFileBuffer() {
  if (fd_ >= 0) ::close(fd_);
}

bool InputFileBuffer::Open(const std::string& path, std::size_t limit, InputFailure& failure) {
  if (fd_ >= 0) ::close(fd_);
  read_ = 0;
  setg(buffer_, buffer_, buffer_);
  fd_ = OpenChecked(path, limit, failure);
  failure_ = {};
  failure_.limit = limit;
  return fd_ >= 0;
}

InputFileBuffer::int_type InputFileBuffer::underflow() {
  if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
  if (fd_ < 0) return traits_type::eof();
  ssize_t n;
  do { n = ::read(fd_, buffer_, sizeof buffer_); } while (n < 0 && errno == EINTR);
  if (n < 0) Refuse(failure_, InputRefusal::ReadFailed, errno);
  if (n > 0 && read_ + static_cast<std::size_t>(n) > failure_.limit)
    Refuse(failure_, InputRefusal::TooLarge);
  if (n <= 0 || failure_.refusal != InputRefusal::None) {
    ::close(fd_);
    fd_ = -1;
    return traits_type::eof();
  }
  read_ += static_cast<std::size_t>(n);
  setg(buffer_, buffer_, buffer_ + n);
  return traits_type::to_int_type(*gptr());
}

bool ReadInputFile(const std::string& path, std::size_t limit, std::string& text,
                   InputFailure& failure, std::optional<char> endMark) {
  text.clear();
  // With an end mark the size is judged by what is read before the mark.
  const int fd = OpenChecked(path, endMark ? static_cast<std::size_t>(-1) : limit, failure);
  failure.limit = limit;
  if (fd < 0) return false;
  struct stat st;
  if (::fstat(fd, &st) != 0) st.st_size = 0;
  // One buffer of the size fstat gives and a byte more, so that the read that meets the end of
  // the file lands in it; it grows only for a file that grew meanwhile.
  const std::size_t stated = st.st_size > 0 ? static_cast<std::size_t>(st.st_size) : 0;
  text.resize(std::min(stated, limit) + 1);
  std::size_t used = 0;
  for (;;) {
    if (used == text.size()) text.resize(text.size() + std::max<std::size_t>(text.size(), 4096));
    const ssize_t n = ::read(fd, text.data() + used, text.size() - used);
    if (n < 0) {
      if (errno == EINTR) continue;
      const int e = errno;
      ::close(fd);
      text.clear();
      return Refuse(failure, InputRefusal::ReadFailed, e);
    }
    if (n == 0) break;
    const std::size_t from = used;
    used += static_cast<std::size_t>(n);
    if (endMark) {
      const std::string_view added(text.data() + from, used - from);
      if (const std::size_t at = added.find(*endMark); at != std::string_view::npos) {
        used = from + at + 1;
        break;
      }
    }
    // A file that grows while it is read is held to the same limit.
    if (used > limit) {
      ::close(fd);
      text.clear();
      return Refuse(failure, InputRefusal::TooLarge);
    }
  }
  text.resize(used);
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
