#include "core/files/atomic_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "core/files/file_descriptor_io.h"

namespace vorta {
namespace {

// Creates a temporary file beside `path` and writes `text` into it; its name, or empty with
// errno set. The mode is that of a new file under the umask.
std::string WriteTemporary(const std::string& path, const std::string& text) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    const std::string temp =
        path + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(attempt);
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) {
      if (errno == EEXIST) continue;
      return {};
    }
    bool ok = WriteWholeText(fd, text) && ::fsync(fd) == 0;
    int e = errno;
    if (::close(fd) != 0 && ok) {
      ok = false;
      e = errno;
    }
    if (ok) return temp;
    ::unlink(temp.c_str());
    errno = e;
    return {};
  }
  errno = EEXIST;
  return {};
}

}  // namespace

bool WriteFilesAtomically(const std::vector<std::pair<std::string, std::string>>& files,
                          std::string& error) {
  std::vector<std::string> temps;
  auto fail = [&](const std::string& path) {
    const int e = errno;
    for (const std::string& t : temps) ::unlink(t.c_str());
    error = "cannot write " + path + ": " + std::strerror(e);
    return false;
  };
  // Only a regular file is ever replaced: a FIFO, a device or a directory of the target's name
  // is refused before anything is written.
  for (const auto& [path, text] : files) {
    struct stat st;
    if (::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
      error = "cannot write " + path + ": not a regular file";
      return false;
    }
  }
  for (const auto& [path, text] : files) {
    // An existing file that may not be written is kept, as a model file is: the rename would
    // replace it, since it asks only the directory.
    if (::access(path.c_str(), F_OK) == 0 && ::access(path.c_str(), W_OK) != 0) return fail(path);
  }
  for (const auto& [path, text] : files) {
    std::string temp = WriteTemporary(path, text);
    if (temp.empty()) return fail(path);
    temps.push_back(std::move(temp));
  }
  for (std::size_t i = 0; i < files.size(); ++i) {
    if (::rename(temps[i].c_str(), files[i].first.c_str()) != 0) {
      // The files before this one are in place already; the rest stay as they were.
      temps.erase(temps.begin(), temps.begin() + static_cast<std::ptrdiff_t>(i));
      return fail(files[i].first);
    }
  }
  return true;
}

}  // namespace vorta
