#include "core/files/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <utility>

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

AtomicFile::AtomicFile(AtomicFile&& other) noexcept
    : path_(std::move(other.path_)),
      temp_(std::exchange(other.temp_, {})),
      fd_(std::exchange(other.fd_, -1)),
      existing_(other.existing_),
      mode_(other.mode_),
      uid_(other.uid_),
      gid_(other.gid_) {}

bool AtomicFile::Begin(const std::string& target, FileWriteFailure& failure) {
  failure = {};
  Abandon();
  if (target.empty() || target.back() == '/') return Fail(failure, ErrBadFileName);
  path_ = target;
  mode_ = NewFileMode();
  existing_ = false;
  struct stat st;
  if (::stat(path_.c_str(), &st) == 0) {
    // Opening a FIFO for writing waits for a reader, a device may never answer: only a regular
    // file is ever replaced.
    if (S_ISDIR(st.st_mode)) return Fail(failure, ErrBadFileName, "A DIRECTORY");
    if (!S_ISREG(st.st_mode)) return Fail(failure, ErrBadFileName, "NOT A REGULAR FILE");
    existing_ = true;
    mode_ = st.st_mode & 07777;
    uid_ = st.st_uid;
    gid_ = st.st_gid;
    // The new text goes in through a temporary file and a rename, which ask only the directory;
    // a file that may not be written keeps its text, as writing it in place would.
    if (::access(path_.c_str(), W_OK) != 0) return FailWith(failure, errno);
    if (char* real = ::realpath(path_.c_str(), nullptr)) {
      path_ = real;
      std::free(real);
    }
  } else if (errno != ENOENT) {
    return FailWith(failure, errno);  // a link loop, a file as a directory ...
  } else if (struct stat link; ::lstat(path_.c_str(), &link) == 0) {
    // A link to a file not yet there: the file is made where the link points, so that the link
    // keeps naming it.
    if (char* real = ::realpath(path_.c_str(), nullptr)) {
      path_ = real;
      std::free(real);
    } else {
      char to[PATH_MAX];
      const ssize_t n = ::readlink(path_.c_str(), to, sizeof to - 1);
      if (n > 0) {
        const std::string dest(to, static_cast<std::size_t>(n));
        const auto slash = path_.find_last_of('/');
        path_ = dest.front() == '/' || slash == std::string::npos
                    ? dest
                    : path_.substr(0, slash + 1) + dest;
      }
    }
  }

  const auto slash = path_.find_last_of('/');
  const std::string dir = slash == std::string::npos ? "" : path_.substr(0, slash + 1);
  const std::string base = slash == std::string::npos ? path_ : path_.substr(slash + 1);
  std::string temp = dir + "." + base + ".XXXXXX";
  fd_ = ::mkostemp(temp.data(), O_CLOEXEC);
  if (fd_ < 0) return FailWith(failure, errno);
  temp_ = std::move(temp);
  return true;
}

bool AtomicFile::Write(std::string_view text, FileWriteFailure& failure) {
  if (fd_ < 0) return FailWith(failure, EBADF);
  if (WriteWholeText(fd_, text)) return true;
  const int e = errno;
  Abandon();
  return FailWith(failure, e);
}

bool AtomicFile::Finish(FileWriteFailure& failure) {
  if (fd_ < 0) return FailWith(failure, EBADF);
  // The owner first: changing it may clear set-id bits that the mode then puts back. Only root
  // may give a file away; for anyone else the new file stays their own.
  if (existing_ && (uid_ != ::geteuid() || gid_ != ::getegid())) (void)::fchown(fd_, uid_, gid_);
  bool ok = ::fchmod(fd_, mode_) == 0 && ::fsync(fd_) == 0;
  int e = errno;
  if (::close(fd_) != 0 && ok) {
    ok = false;
    e = errno;
  }
  fd_ = -1;
  if (ok) return true;
  Abandon();
  return FailWith(failure, e);
}

bool AtomicFile::Place(FileWriteFailure& failure) {
  if (fd_ >= 0 || temp_.empty()) return FailWith(failure, EBADF);
  if (::rename(temp_.c_str(), path_.c_str()) != 0) {
    const int e = errno;
    Abandon();
    return FailWith(failure, e);
  }
  temp_.clear();
  return true;
}

void AtomicFile::Abandon() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  if (!temp_.empty()) ::unlink(temp_.c_str());
  temp_.clear();
}

bool WriteFileAtomically(const std::string& target, std::string_view text,
                         FileWriteFailure& failure) {
  AtomicFile file;
  return file.Begin(target, failure) && file.Write(text, failure) && file.Finish(failure) &&
         file.Place(failure);
}

}  // namespace vorta
