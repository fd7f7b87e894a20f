// Writing a whole file so that it is either the old one or the complete new one, never a part:
// the text goes to a temporary file in the same directory, which then replaces the target by a
// rename. Every file the engine writes (model files, and any file a batch command writes) goes
// through here.
#pragma once

#include <string>
#include <string_view>

namespace vorta {

struct FileWriteFailure {
  int number = 0;      // an ErrorNumber of core/error_numbers.h
  std::string reason;  // upper-case text, e.g. "NOT A REGULAR FILE"
  int cause = 0;       // errno of the system call that failed; 0 when the target was refused
};

// Replaces the file `path` by `text`. Symbolic links are followed, so a link keeps pointing at
// the saved file. An existing file keeps its permission bits and, where the process may set
// them, its owner and group; hard links to it keep the old text (the file is a new one).
// Refused without waiting, the target untouched: a name that ends in "/" or names a directory,
// a symbolic link loop, or anything that is not a regular file (a FIFO, a device, a socket)
// (ErrBadFileName); a file that may not be written (ErrPermissionDenied). A failed write (a full
// disk: ErrDiskFull) leaves the target as it was and no temporary file behind.
bool WriteFileAtomically(const std::string& path, std::string_view text, FileWriteFailure& failure);

}  // namespace vorta
