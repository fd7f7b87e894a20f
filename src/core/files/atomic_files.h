// Writing whole text files so that a reader never sees half of one: each text goes to a
// temporary file in its target's directory, and only when every one of them was written in full
// do they take their targets' names (replacing files of those names).
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace vorta {

// Input: (path, text) pairs. Output: true when every file now holds its text. Each target is
// written by AtomicFile's rules (core/files/atomic_file.h): links are written through, an
// existing file keeps its mode, and a target that is not a regular file or may not be written
// is refused before anything is written. When a text cannot be written, no target is touched
// and no temporary file is left; `error` names the file and the reason ("cannot write
// out/r-items.csv: No such file or directory"). Should a rename fail, the files before it have
// their new texts already.
bool WriteFilesAtomically(const std::vector<std::pair<std::string, std::string>>& files,
                          std::string& error);

}  // namespace vorta
