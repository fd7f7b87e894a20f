// File names as the user types them into the save and load dialogs, and what the system's
// answers mean for them. Model files keep DOS-style names: typed names arrive upper case, and a
// file whose name differs only in letter case is found on loading.
#pragma once

#include <string>
#include <string_view>

namespace vorta {

// The path for a typed name: blanks around it trimmed and DOS backslashes read as "/". Returns
// false when nothing is left, which is not a file name.
bool TypedNamePath(std::string_view typed, std::string& path);

// For loading: `path` itself when something has that name; otherwise an entry of the same
// directory whose name matches without regard to case (the first in name order when there are
// several); otherwise `path` unchanged.
std::string MatchFileIgnoringCase(const std::string& path);

// The error number (shell/error_window.h) for a failed system call on a file name: 53 for a
// missing file when reading, 64 for a name that cannot be a file (a directory, a missing or
// non-directory path part when writing, a name too long or refused), 61 for a full disk, 70 for
// a denied permission, 57 for anything else.
int FileErrorNumber(int errnoValue, bool writing);

// A short upper-case text for an error number of FileErrorNumber.
std::string FileErrorText(int number);

}  // namespace vorta
