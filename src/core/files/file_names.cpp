/*
 * Turns typed names into paths, and failures into numbers and texts. TypedNamePath cleans a name
 * first; MatchFileIgnoringCase then fits its non-empty result to the entries on disk. The error
 * helpers work from errno to number to text.
 */
#include "core/files/file_names.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <vector>

#include "core/error_numbers.h"

namespace vorta {
namespace {

char LowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

bool SameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (LowerAscii(a[i]) != LowerAscii(b[i])) return false;
  return true;
}

bool TypedNamePath(std::string_view typed, std::string& path) {
  const auto first = typed.find_first_not_of(" \t");
  if (first == std::string_view::npos) return false;
  const auto last = typed.find_last_not_of(" \t");
  path.assign(typed.substr(first, last - first + 1));
  std::replace(path.begin(), path.end(), '\\', '/');
  return true;
}

// `path` must not be empty, as its first character is read at once. Empty parts are dropped:
// "a//b" becomes "a/b".
std::string MatchFileIgnoringCase(const std::string& path) {
  std::string out = path.front() == '/' ? "/" : "";
  std::size_t pos = 0;
  bool matching = true;
  while (pos < path.size()) {
    std::size_t end = path.find('/', pos);
    if (end == std::string::npos) end = path.size();
    std::string part = path.substr(pos, end - pos);
    pos = end + 1;
    if (part.empty()) continue;
    if (matching && part != "." && part != "..") {
      const std::string dir = out.empty() ? "." : out;
      struct stat st;
      // lstat does not follow links, so a link whose target is missing still counts as present.
      if (::lstat((out + part).c_str(), &st) != 0) {
        std::vector<std::string> matches;
        if (DIR* d = ::opendir(dir.c_str())) {
          while (const dirent* e = ::readdir(d))
            if (SameIgnoringCase(e->d_name, part)) matches.emplace_back(e->d_name);
          ::closedir(d);
        }
        if (matches.empty()) {
          // A directory that cannot be opened ends here too; later parts are appended without a
          // lookup.
          matching = false;
        } else {
          // readdir promises no order; sorting by byte value makes the choice repeatable: "A.DAT"
          // wins over "a.dat".
          std::sort(matches.begin(), matches.end());
          part = matches.front();
        }
      }
    }
    out += part;
    if (end < path.size()) out += '/';
  }
  return out;
}

int CreateErrorNumber(int errnoValue) {
  return errnoValue == ENOENT ? ErrBadFileName : FileErrorNumber(errnoValue);
}

std::string FileErrorText(int number) {
  switch (number) {
    case ErrFileNotFound: return "FILE NOT FOUND";
    case ErrBadFileName: return "BAD FILE NAME";
    case ErrDiskFull: return "DISK FULL";
    case ErrPermissionDenied: return "PERMISSION DENIED";
    // Covers ErrDeviceIO and numbers without their own text.
    default: return "DEVICE I/O ERROR";
  }
}

}  // namespace vorta
