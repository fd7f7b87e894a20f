/*
 * Turns typed names into paths, finds an existing file under another letter case, and words system
 * errors for the user. TypedNamePath makes the path that MatchFileIgnoringCase can then look up on
 * disk. Neither keeps any state, and a lookup that finds nothing hands back the path it was given.
 */
#include "files/file_names.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <vector>

#include "shell/error_window.h"

namespace vorta {
namespace {

char LowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool SameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (LowerAscii(a[i]) != LowerAscii(b[i])) return false;
  return true;
}

}  // namespace

bool TypedNamePath(std::string_view typed, std::string& path) {
  // For " a\b " `first` is 1 and `last` is 3, so three characters are kept and become "a/b". A
  // blank name leaves `path` untouched.
  const auto first = typed.find_first_not_of(" \t");
  if (first == std::string_view::npos) return false;
  const auto last = typed.find_last_not_of(" \t");
  path.assign(typed.substr(first, last - first + 1));
  std::replace(path.begin(), path.end(), '\\', '/');
  return true;
}

std::string MatchFileIgnoringCase(const std::string& path) {
  struct stat st;
  // lstat does not follow links, so even a dangling link counts as existing, and an exact name
  // wins over other spellings.
  if (::lstat(path.c_str(), &st) == 0) return path;
  const auto slash = path.find_last_of('/');
  // The slash stays on `dir`, so "/X" searches "/" and the result is joined by plain
  // concatenation. Only the last part is matched without case; directories must be typed exactly.
  const std::string dir = slash == std::string::npos ? "." : path.substr(0, slash + 1);
  const std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
  if (base.empty()) return path;
  DIR* d = ::opendir(dir.c_str());
  if (!d) return path;
  std::vector<std::string> matches;
  while (const dirent* e = ::readdir(d))
    if (SameIgnoringCase(e->d_name, base)) matches.emplace_back(e->d_name);
  ::closedir(d);
  if (matches.empty()) return path;
  // readdir promises no order, so sorting makes the choice repeatable; byte order puts "A" before
  // "a".
  std::sort(matches.begin(), matches.end());
  return slash == std::string::npos ? matches.front() : dir + matches.front();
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
    default: return "DEVICE I/O ERROR";
  }
}

}  // namespace vorta
