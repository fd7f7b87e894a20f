#include "core/files/text_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace vorta {
namespace {

bool WriteAll(int fd, std::string_view text) {
  while (!text.empty()) {
    const ssize_t n = ::write(fd, text.data(), text.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (n == 0) {
      errno = EIO;
      return false;
    }
    text.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

bool Fail(const std::string& path, int e, std::string& error) {
  error = "cannot write " + path + ": " + std::strerror(e);
  return false;
}

}  // namespace

bool WriteTextFile(const std::string& path, std::string_view text, std::string& error) {
  std::string target = path;
  const mode_t mask = ::umask(0);
  ::umask(mask);
  mode_t mode = static_cast<mode_t>(0666 & ~mask);
  struct stat st;
  if (::stat(target.c_str(), &st) == 0) {
    if (S_ISDIR(st.st_mode)) return Fail(path, EISDIR, error);
    if (!S_ISREG(st.st_mode)) {
      const int fd = ::open(target.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
      if (fd < 0) return Fail(path, errno, error);
      const bool ok = WriteAll(fd, text);
      const int e = errno;
      if (::close(fd) != 0 || !ok) return Fail(path, ok ? errno : e, error);
      return true;
    }
    if (::access(target.c_str(), W_OK) != 0) return Fail(path, errno, error);
    mode = st.st_mode & 07777;
    if (char* real = ::realpath(target.c_str(), nullptr)) {
      target = real;
      std::free(real);
    }
  }
  const auto slash = target.find_last_of('/');
  const std::string dir = slash == std::string::npos ? "" : target.substr(0, slash + 1);
  const std::string base = slash == std::string::npos ? target : target.substr(slash + 1);
  std::string temp = dir + "." + base + ".XXXXXX";
  const int fd = ::mkstemp(temp.data());
  if (fd < 0) return Fail(path, errno, error);
  bool ok = WriteAll(fd, text) && ::fchmod(fd, mode) == 0 && ::fsync(fd) == 0;
  int e = errno;
  if (::close(fd) != 0 && ok) {
    ok = false;
    e = errno;
  }
  if (ok && ::rename(temp.c_str(), target.c_str()) != 0) {
    ok = false;
    e = errno;
  }
  if (!ok) {
    ::unlink(temp.c_str());
    return Fail(path, e, error);
  }
  return true;
}

}  // namespace vorta
