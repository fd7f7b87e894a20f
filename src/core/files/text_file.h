// Writing a whole text file so that a reader never sees half of it: the text goes to a
// temporary file in the same directory, which replaces the target by a rename only once it was
// written completely. A failed write leaves an earlier file as it was.
#pragma once

#include <string>
#include <string_view>

#include "core/files/atomic_file.h"

namespace vorta {

// Writes `text` to `path` by WriteFileAtomically (core/files/atomic_file.h). Returns false with
// `error` set ("cannot write FILE: REASON") when the file could not be written. A target that
// exists and is a symbolic link is replaced where the link points; one that is not a regular
// file (a FIFO, a device) is refused at once ("cannot write FILE: not a regular file"), never
// waited for.
bool WriteTextFile(const std::string& path, std::string_view text, std::string& error);

// "cannot write FILE: REASON" for the command line: the system's words for a failed call ("No
// space left on device"), or the refusal in lower case ("not a regular file").
std::string WriteFailureText(const std::string& path, const FileWriteFailure& failure);

}  // namespace vorta
