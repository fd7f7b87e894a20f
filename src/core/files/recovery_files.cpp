/*
 * Keeps models as time-stamped files in a private folder, lists them, and copies a file to another
 * place. A new file is first written in full under a temporary name in the target's folder and
 * then given its final name, without replacing a file already there; only a copy that may
 * overwrite goes another way. No index is kept: the list is rebuilt from the file names each time,
 * so the code that makes a name and the code that reads it must agree. The list is ordered by the
 * time in the name, while removal of old files goes by modification time.
 */
#include "core/files/recovery_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "core/files/file_descriptor_io.h"
#include "core/files/input_file.h"
#include "core/files/model_file.h"
#include "core/files/text_file.h"

namespace vorta {
namespace {

// StampName and ParseName share these. With either changed, files kept earlier would no longer be
// listed, nor removed when they are too many.
constexpr std::string_view kPrefix = "recovered-";
constexpr std::string_view kSuffix = ".DAT";

std::string SystemError(const std::string& what, int e) { return what + ": " + std::strerror(e); }

// Creates `path` and every missing folder above it; the last one gets `mode`.
bool MakeFolders(const std::string& path, mode_t mode, std::string& error) {
  // Cuts the path before each slash and at its end: /home/u/x gives /home, /home/u and /home/u/x.
  // Starting at 1 keeps the leading slash from giving an empty name.
  for (std::size_t at = 1; at <= path.size(); ++at) {
    if (at < path.size() && path[at] != '/') continue;
    const std::string part = path.substr(0, at);
    const bool last = at == path.size();
    // A folder that already exists is accepted and keeps its own mode, so `mode` holds only for a
    // folder made here.
    if (::mkdir(part.c_str(), last ? mode : 0755) != 0 && errno != EEXIST) {
      error = SystemError("cannot make the folder " + part, errno);
      return false;
    }
  }
  // mkdir also reports EEXIST when the name belongs to a plain file, so the kind is checked at the
  // end.
  struct stat st;
  if (::stat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
    error = path + " is not a folder";
    return false;
  }
  return true;
}

// Writes `text` to a temporary file in `folder`; its path, or nothing with `error` set.
std::optional<std::string> WriteTemporary(const std::string& folder, std::string_view text,
                                          mode_t mode, std::string& error) {
  // The file lies in the target's folder because link and rename work only within one file system.
  // mkstemp writes the real name over the X's, and ParseName does not take such a name for a
  // recovery file.
  std::string temp = folder + "/.vorta-XXXXXX";
  const int fd = ::mkstemp(temp.data());
  if (fd < 0) {
    error = SystemError("cannot write in " + folder, errno);
    return std::nullopt;
  }
  // fchmod sets the exact mode, which the umask does not alter, and fsync puts the text on disk
  // before any final name points to it.
  bool ok = WriteWholeText(fd, text) && ::fchmod(fd, mode) == 0 && ::fsync(fd) == 0;
  // Saved at once, because close and unlink may change errno. An error from close counts only if
  // nothing failed before it, so the first cause is reported.
  int e = errno;
  if (::close(fd) != 0 && ok) {
    ok = false;
    e = errno;
  }
  if (!ok) {
    ::unlink(temp.c_str());
    error = SystemError("cannot write in " + folder, e);
    return std::nullopt;
  }
  return temp;
}

// Gives the finished temporary file the name `target` unless that name is taken: 1 done, 0 the
// name is taken, -1 failed (errno says why). The temporary file is gone afterwards only on 1.
int PlaceWithoutReplacing(const std::string& temp, const std::string& target) {
  // link fails when the target exists, in one step. A test followed by rename could replace a file
  // made in between.
  if (::link(temp.c_str(), target.c_str()) == 0) {
    ::unlink(temp.c_str());
    return 1;
  }
  if (errno == EEXIST) return 0;
  if (errno != EPERM && errno != EOPNOTSUPP && errno != EXDEV) return -1;
  // A file system without hard links: claim the name first, then move the text onto it.
  const int fd = ::open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  // O_EXCL lets only one program create the name; if another was first, this is the same "taken"
  // answer as from link.
  if (fd < 0) return errno == EEXIST ? 0 : -1;
  ::close(fd);
  // rename replaces the empty file just created to hold the name. If it fails, that file is
  // removed so the name is free again, and errno is restored for the caller's message.
  if (::rename(temp.c_str(), target.c_str()) != 0) {
    const int e = errno;
    ::unlink(target.c_str());
    errno = e;
    return -1;
  }
  return 1;
}

// Sequence 1 gets no suffix; sequence 2 puts -2 between the stamp and .DAT.
std::string StampName(std::time_t now, int sequence) {
  std::tm local{};
  ::localtime_r(&now, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
  std::string name = std::string(kPrefix) + stamp;
  if (sequence > 1) name += "-" + std::to_string(sequence);
  return name + std::string(kSuffix);
}

// recovered-YYYYMMDD-HHMMSS[-N].DAT, or nothing for any other name.
std::optional<RecoveryFile> ParseName(const std::string& folder, const std::string& name) {
  const std::size_t stampLength = 15;  // YYYYMMDD-HHMMSS
  // At least 10 + 15 + 4 = 29 characters. The test comes first so that the cuts below stay inside
  // the name and prefix, stamp and suffix cannot overlap.
  if (name.size() < kPrefix.size() + stampLength + kSuffix.size()) return std::nullopt;
  if (name.compare(0, kPrefix.size(), kPrefix) != 0) return std::nullopt;
  if (name.compare(name.size() - kSuffix.size(), kSuffix.size(), kSuffix) != 0) return std::nullopt;
  const std::string stamp = name.substr(kPrefix.size(), stampLength);
  // Only the shape is checked, digits with a dash at index 8, not whether the date exists.
  for (std::size_t i = 0; i < stamp.size(); ++i)
    if (i == 8 ? stamp[i] != '-' : (stamp[i] < '0' || stamp[i] > '9')) return std::nullopt;
  std::string rest = name.substr(kPrefix.size() + stampLength,
                                 name.size() - kPrefix.size() - stampLength - kSuffix.size());
  int sequence = 1;
  if (!rest.empty()) {
    // A dash and one to five digits, so the number is at most 99999 and cannot overflow an int.
    if (rest[0] != '-' || rest.size() < 2 || rest.size() > 6) return std::nullopt;
    sequence = 0;
    for (std::size_t i = 1; i < rest.size(); ++i) {
      if (rest[i] < '0' || rest[i] > '9') return std::nullopt;
      sequence = sequence * 10 + (rest[i] - '0');
    }
    // -0 and -1 are refused because StampName writes the first file without a suffix.
    if (sequence < 2) return std::nullopt;
  }
  RecoveryFile file;
  file.name = name;
  file.path = folder + "/" + name;
  file.stamp = stamp.substr(0, 4) + "-" + stamp.substr(4, 2) + "-" + stamp.substr(6, 2) + " " +
               stamp.substr(9, 2) + ":" + stamp.substr(11, 2) + ":" + stamp.substr(13, 2);
  file.sequence = sequence;
  return file;
}

// The recovery files of `folder` other than `keep` that are regular files, newest first by their
// own modification times (the name breaks a tie).
std::vector<std::pair<struct timespec, std::string>> OtherFilesByTime(const std::string& folder,
                                                                      const std::string& keep) {
  std::vector<std::pair<struct timespec, std::string>> files;
  for (const RecoveryFile& f : ListRecoveryFiles(folder)) {
    struct stat st;
    // Comparing with `keep` as text works because both paths are built as folder, slash, name.
    // lstat does not follow links, so a symbolic link is neither counted nor removed.
    if (f.path == keep || ::lstat(f.path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
    files.push_back({st.st_mtim, f.path});
  }
  std::sort(files.begin(), files.end(), [](const auto& a, const auto& b) {
    if (a.first.tv_sec != b.first.tv_sec) return a.first.tv_sec > b.first.tv_sec;
    if (a.first.tv_nsec != b.first.tv_nsec) return a.first.tv_nsec > b.first.tv_nsec;
    return a.second > b.second;
  });
  return files;
}

}  // namespace

bool CheckRecoveryFolder(const std::string& folder, std::string& error) {
  struct stat st;
  // stat follows a symbolic link, so the owner and mode checked are those of the folder it leads
  // to.
  if (::stat(folder.c_str(), &st) != 0) {
    error = SystemError("cannot use the recovery folder " + folder, errno);
    return false;
  }
  if (!S_ISDIR(st.st_mode)) {
    error = "the recovery folder " + folder + " is not a folder; remove or rename it";
    return false;
  }
  const std::string elsewhere = ", or set XDG_STATE_HOME to a folder of your own";
  if (st.st_uid != ::geteuid()) {
    error = "the recovery folder " + folder + " belongs to another user (uid " +
            std::to_string(st.st_uid) +
            "), who could change the models kept in it; remove it so that VORTA makes its own" +
            elsewhere;
    return false;
  }
  // Mode 0775 is refused for its group write bit; 0755 passes, since reading by others is not
  // tested here.
  if ((st.st_mode & (S_IWGRP | S_IWOTH)) != 0) {
    char mode[8];
    std::snprintf(mode, sizeof mode, "%04o", static_cast<unsigned>(st.st_mode & 07777));
    error = "the recovery folder " + folder + " can be written by other users (mode " + mode +
            "), who could change the models kept in it; make it private with chmod 700 " + folder +
            elsewhere;
    return false;
  }
  return true;
}

std::string RecoveryFolder(const char* xdgStateHome, const char* home, std::string& error) {
  // A value that does not start with a slash is passed over and HOME is tried. The folder is
  // neither made nor checked here; KeepRecoveryFile does both.
  if (xdgStateHome != nullptr && xdgStateHome[0] == '/')
    return std::string(xdgStateHome) + "/vorta";
  if (home != nullptr && home[0] == '/') return std::string(home) + "/.local/state/vorta";
  error = "no folder for recovery files (neither XDG_STATE_HOME nor HOME names one)";
  return {};
}

std::optional<std::string> KeepRecoveryFile(const NetworkModel& model, const std::string& folder,
                                            std::time_t now, std::string& error) {
  // The folder is made first because the check fails on a missing one; the check is still needed
  // because a folder that was already there keeps its owner and mode.
  if (!MakeFolders(folder, 0700, error) || !CheckRecoveryFolder(folder, error)) return std::nullopt;
  std::optional<std::string> temp = WriteTemporary(folder, ModelFileText(model), 0600, error);
  if (!temp) return std::nullopt;
  // The stamp stays the same and only the suffix grows, so several files of one second get
  // different names. 9999 is within the five digits ParseName accepts.
  for (int sequence = 1; sequence < 10000; ++sequence) {
    const std::string path = folder + "/" + StampName(now, sequence);
    const int placed = PlaceWithoutReplacing(*temp, path);
    if (placed == 0) continue;
    if (placed < 0) {
      error = SystemError("cannot write " + path, errno);
      ::unlink(temp->c_str());
      return std::nullopt;
    }
    // The file just written is always kept; of the others, the newest by their own times (not
    // by their names, which a change of time zone or a planted file could put first).
    const auto others = OtherFilesByTime(folder, path);
    // `others` leaves out the new file, so 19 of them stay to make 20. With 22 others, those at
    // indexes 19, 20 and 21 go. A failed removal is ignored, as the model is already kept.
    for (std::size_t i = RecoveryFilesKept - 1; i < others.size(); ++i)
      ::unlink(others[i].second.c_str());
    return path;
  }
  ::unlink(temp->c_str());
  error = "every recovery file name of this second is taken in " + folder;
  return std::nullopt;
}

std::vector<RecoveryFile> ListRecoveryFiles(const std::string& folder) {
  std::vector<RecoveryFile> files;
  DIR* dir = ::opendir(folder.c_str());
  // A folder that cannot be opened gives the same empty list as one without recovery files.
  if (dir == nullptr) return files;
  while (const dirent* entry = ::readdir(dir)) {
    if (std::optional<RecoveryFile> f = ParseName(folder, entry->d_name)) files.push_back(*f);
  }
  ::closedir(dir);
  // The stamps have a fixed width with the year first, so comparing them as text orders them by
  // time. The suffix is compared as a number, which puts 10 above 9.
  std::sort(files.begin(), files.end(), [](const RecoveryFile& a, const RecoveryFile& b) {
    if (a.stamp != b.stamp) return a.stamp > b.stamp;
    return a.sequence > b.sequence;
  });
  return files;
}

bool CopyFileAtomically(const std::string& from, const std::string& to, bool overwrite,
                        std::string& error) {
  // Only a regular file of at most a model file's size is read, and it is opened without waiting
  // (a FIFO would block).
  std::string text;
  InputFailure failure;
  if (!ReadInputFile(from, MaxModelFileBytes, text, failure)) {
    error = "cannot read " + from + ": " + InputFailureText(failure);
    return false;
  }
  if (overwrite) {
    // Refuses a target that is not a regular file and keeps a replaced file's mode.
    return WriteTextFile(to, text, error);
  }
  struct stat existing;
  // lstat also finds a symbolic link that leads nowhere. This early test only saves writing a
  // temporary file; PlaceWithoutReplacing decides in the end, as the name may be taken meanwhile.
  if (::lstat(to.c_str(), &existing) == 0) {
    error = to + " exists (--force replaces it)";
    return false;
  }
  // "a.DAT" gives ".", "/a.DAT" gives "/", and "out/a.DAT" gives "out".
  const std::size_t slash = to.find_last_of('/');
  const std::string folder =
      slash == std::string::npos ? "." : (slash == 0 ? "/" : to.substr(0, slash));
  std::optional<std::string> temp = WriteTemporary(folder, text, NewFileMode(), error);
  if (!temp) return false;
  const int placed = PlaceWithoutReplacing(*temp, to);
  if (placed == 1) return true;
  // The message is built before unlink, which could change the errno left by
  // PlaceWithoutReplacing.
  error =
      placed == 0 ? to + " exists (--force replaces it)" : SystemError("cannot write " + to, errno);
  ::unlink(temp->c_str());
  return false;
}

}  // namespace vorta
