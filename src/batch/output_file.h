// Where a batch command's document goes: to a file, written whole through a temporary file in
// the same directory and a rename (a reader never sees part of it, a failed write leaves an
// earlier file as it was), or to standard output when no file is named.
#pragma once

#include <iosfwd>
#include <string>
#include <string_view>

namespace vorta {

// False with `error` ("cannot write FILE: REASON") when the document could not be written.
bool WriteOutput(const std::string& path, std::string_view text, std::ostream& standardOutput,
                 std::string& error);

}  // namespace vorta
