/*
 * Writes texts through as many partial writes as the descriptor needs, and derives new-file
 * permissions from the umask.
 */
#include "core/files/file_descriptor_io.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace vorta {

bool WriteWholeText(int fd, std::string_view text) {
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

mode_t NewFileMode() {
  // umask has no read-only form, so the old mask is restored at once.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return static_cast<mode_t>(0666 & ~mask);
}

}  // namespace vorta
