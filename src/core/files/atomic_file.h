// Writing a whole file so that it is either the old one or the complete new one, never a part:
// the text goes to a temporary file in the same directory, which then replaces the target by a
// rename. Every file the engine writes (model files, and any file a batch command writes) goes
// through here.
#pragma once

#include <sys/types.h>

#include <string>
#include <string_view>

namespace vorta {

struct FileWriteFailure {
  int number = 0;      // an ErrorNumber of core/error_numbers.h
  std::string reason;  // upper-case text, e.g. "NOT A REGULAR FILE"
  int cause = 0;       // errno of the system call that failed; 0 when the target was refused
};

// One file written in pieces under these rules, for a writer that streams its text (a sweep's
// rows) or writes several files together (WriteFilesAtomically):
//   Begin    checks the target and makes the temporary file beside it; a target that would be
//            refused is refused here, before any work is done for it.
//   Write    appends to the temporary file.
//   Finish   gives it the target's owner and mode and flushes it to the disk.
//   Place    renames it over the target.
// Until Place, the target is as it was; a writer given up (Abandon, or the destructor) leaves no
// temporary file behind.
class AtomicFile {
 public:
  AtomicFile() = default;
  ~AtomicFile() { Abandon(); }
  AtomicFile(const AtomicFile&) = delete;
  AtomicFile& operator=(const AtomicFile&) = delete;
  AtomicFile(AtomicFile&& other) noexcept;
  AtomicFile& operator=(AtomicFile&&) = delete;

  bool Begin(const std::string& path, FileWriteFailure& failure);
  bool Write(std::string_view text, FileWriteFailure& failure);
  bool Finish(FileWriteFailure& failure);
  bool Place(FileWriteFailure& failure);
  // The temporary file is removed; the target stays as it was.
  void Abandon();

  // The temporary file's path while there is one (empty before Begin and after Place).
  const std::string& TemporaryPath() const { return temp_; }

 private:
  std::string path_;  // the target, links resolved
  std::string temp_;
  int fd_ = -1;
  bool existing_ = false;
  mode_t mode_ = 0;
  uid_t uid_ = 0;
  gid_t gid_ = 0;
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
