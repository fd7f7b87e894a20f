// Where a picture command's document goes: to a file, written whole by WriteTextFile
// (core/files/text_file.h: a reader never sees part of it, a failed write leaves an earlier file
// as it was), or to standard output when no file is named (or "-").
#pragma once

#include <iosfwd>
#include <string>
#include <string_view>

namespace vorta {

// False with `error` ("cannot write FILE: REASON") when the document could not be written.
bool WriteOutput(const std::string& path, std::string_view text, std::ostream& standardOutput,
                 std::string& error);

}  // namespace vorta
