#include "core/files/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>

#include "core/error_numbers.h"
#include "core/files/file_descriptor_io.h"
#include "core/files/file_names.h"

namespace vorta {
namespace {

bool Fail(FileWriteFailure& failure, int number, std::string reason = {}) {
  failure.number = number;
  failure.cause = 0;
  failure.reason = reason.empty() ? FileErrorText(number) : std::move(reason);
  return false;
}

// A failed system call with errno `cause`.
bool FailWith(FileWriteFailure& failure, int cause) {
  Fail(failure, CreateErrorNumber(cause));
  failure.cause = cause;
  return false;
}

}  // namespace

bool WriteFileAtomically(const std::string& target, std::string_view text,
                         FileWriteFailure& failure) {
  failure = {};
  if (target.empty() || target.back() == '/') return Fail(failure, ErrBadFileName);
  std::string path = target;
  mode_t mode = NewFileMode();
  bool existing = false;
  struct stat st;
  if (::stat(path.c_str(), &st) == 0) {
    // Opening a FIFO for writing waits for a reader, a device may never answer: only a regular
    // file is ever replaced.
    if (S_ISDIR(st.st_mode)) return Fail(failure, ErrBadFileName, "A DIRECTORY");
    if (!S_ISREG(st.st_mode)) return Fail(failure, ErrBadFileName, "NOT A REGULAR FILE");
    existing = true;
    mode = st.st_mode & 07777;
    // The new text goes in through a temporary file and a rename, which ask only the directory;
    // a file that may not be written keeps its text, as writing it in place would.
    if (::access(path.c_str(), W_OK) != 0) return FailWith(failure, errno);
    if (char* real = ::realpath(path.c_str(), nullptr)) {
      path = real;
      std::free(real);
    }
  } else if (errno != ENOENT) {
    return FailWith(failure, errno);  // a link loop, a file as a directory ...
  }

  const auto slash = path.find_last_of('/');
  const std::string dir = slash == std::string::npos ? "" : path.substr(0, slash + 1);
  const std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
  std::string temp = dir + "." + base + ".XXXXXX";
  const int fd = ::mkstemp(temp.data());
  if (fd < 0) return FailWith(failure, errno);
  bool ok = WriteWholeText(fd, text);
  // The owner first: changing it may clear set-id bits that the mode then puts back. Only root
  // may give a file away; for anyone else the new file stays their own.
  if (ok && existing && (st.st_uid != ::geteuid() || st.st_gid != ::getegid()))
    (void)::fchown(fd, st.st_uid, st.st_gid);
  ok = ok && ::fchmod(fd, mode) == 0 && ::fsync(fd) == 0;
  int e = errno;
  if (::close(fd) != 0 && ok) {
    ok = false;
    e = errno;
  }
  if (ok && ::rename(temp.c_str(), path.c_str()) != 0) {
    ok = false;
    e = errno;
  }
  if (!ok) {
    ::unlink(temp.c_str());
    return FailWith(failure, e);
  }
  return true;
}

}  // namespace vorta
