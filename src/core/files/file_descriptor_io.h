// The two low-level steps every file writer of the engine shares: writing a whole text to a
// descriptor, and the permission bits a newly created file gets under the process's umask.
#pragma once

#include <sys/types.h>

#include <string_view>

namespace vorta {

// Writes all of `text` to `fd`, retrying interrupted writes; false with errno set on failure.
bool WriteWholeText(int fd, std::string_view text);

// The permission bits a newly created file would get (0666 less the umask).
mode_t NewFileMode();

}  // namespace vorta
