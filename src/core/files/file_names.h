// File names as the user types them into the save and load dialogs, and what the system's
// answers mean for them. Model files keep DOS-style names: typed names arrive upper case, and a
// file whose name differs only in letter case is found on loading.
#pragma once

#include <string>
#include <string_view>

namespace vorta {

// True when `a` and `b` differ at most in the case of ASCII letters.
bool SameIgnoringCase(std::string_view a, std::string_view b);

// The path for a typed name: blanks around it trimmed and DOS backslashes read as "/". Returns
// false when nothing is left, which is not a file name.
bool TypedNamePath(std::string_view typed, std::string& path);

// The path as it names existing directories and files, part by part: a part that exists as
// typed is kept; otherwise an entry of its directory whose name matches it without regard to
// case is taken (the first in name order when there are several); from the first part that
// matches nothing on, the rest is kept as typed.
std::string MatchFileIgnoringCase(const std::string& path);

// The error number for a failed system call on a file that is to be created: as
// FileErrorNumber of shell/error_window.h, except that a missing directory makes the name one
// that cannot be a file (64) rather than a file that is not there.
int CreateErrorNumber(int errnoValue);

// A short upper-case text for a file error number.
std::string FileErrorText(int number);

}  // namespace vorta
