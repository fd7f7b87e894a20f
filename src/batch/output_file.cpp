/*
 * Writes a document either to the given stream or to a named file. For a file, the text goes to a
 * hidden temporary beside the target, is flushed to disk and is then renamed over it. A failure at
 * any of these steps removes the temporary and reports the error number of the step that failed.
 */
#include "batch/output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ostream>

namespace vorta {
namespace {

bool WriteAll(int fd, std::string_view text) {
  // write may accept part of the text, so the part taken is cut off and the rest is tried again.
  while (!text.empty()) {
    const ssize_t n = ::write(fd, text.data(), text.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    text.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

}  // namespace

bool WriteOutput(const std::string& path, std::string_view text, std::ostream& standardOutput,
                 std::string& error) {
  if (path.empty() || path == "-") {
    standardOutput.write(text.data(), static_cast<std::streamsize>(text.size()));
    standardOutput.flush();
    if (!standardOutput) error = "cannot write to standard output";
    return static_cast<bool>(standardOutput);
  }
  auto fail = [&](int e) {
    error = "cannot write " + path + ": " + std::strerror(e);
    return false;
  };
  struct stat st;
  // A rename would replace a device or pipe with a plain file, so an existing target that is not a
  // regular file is refused. A path that does not exist yet passes.
  if (::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode))
    return fail(S_ISDIR(st.st_mode) ? EISDIR : EINVAL);
  const auto slash = path.find_last_of('/');
  const std::string dir = slash == std::string::npos ? "" : path.substr(0, slash + 1);
  const std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
  // For out/a.svg this is out/.a.svg.XXXXXX. Staying in the same directory keeps the rename within
  // one file system, and mkstemp overwrites the X's in place.
  std::string temp = dir + "." + base + ".XXXXXX";
  const int fd = ::mkstemp(temp.data());
  if (fd < 0) return fail(errno);
  // mkstemp creates the file readable by its owner alone, hence the fchmod. The fsync comes before
  // the rename so that the new name does not refer to data still unwritten.
  bool ok = WriteAll(fd, text) && ::fchmod(fd, 0644) == 0 && ::fsync(fd) == 0;
  // Saved at once, because close and unlink below may change errno.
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
    return fail(e);
  }
  return true;
}

}  // namespace vorta
