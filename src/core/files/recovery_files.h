// Recovery files: the model of a run that ends or starts over with changes no model file holds
// is written, in the model-file format, to recovered-YYYYMMDD-HHMMSS.DAT (local time; -2, -3 ...
// where that name is taken) in the recovery folder, $XDG_STATE_HOME/vorta or
// ~/.local/state/vorta (mode 0700). The folder must be the user's own and written by no one
// else: another user could change the models kept in it. The 20 newest are kept, by the files'
// own times, and never without the one just written.
#pragma once

#include <ctime>
#include <optional>
#include <string>
#include <vector>

#include "core/model/network_model.h"

namespace vorta {

inline constexpr int RecoveryFilesKept = 20;

// The recovery folder from the values of XDG_STATE_HOME and HOME (either may be null). A
// relative XDG_STATE_HOME is ignored, as the XDG rules say. Empty, with `error` set, when
// neither gives an absolute folder.
std::string RecoveryFolder(const char* xdgStateHome, const char* home, std::string& error);

// True when `folder` is a folder that belongs to this user and that no one else may write;
// otherwise false with `error` saying why and what to do.
bool CheckRecoveryFolder(const std::string& folder, std::string& error);

// Writes `model` as a new recovery file in `folder` (created with its parents; the folder
// itself with mode 0700; refused as CheckRecoveryFolder refuses it), atomically and never over
// an existing file, then removes the oldest other recovery files (by their modification times)
// beyond RecoveryFilesKept. Returns the path written, or nothing with `error` saying why.
std::optional<std::string> KeepRecoveryFile(const NetworkModel& model, const std::string& folder,
                                            std::time_t now, std::string& error);

struct RecoveryFile {
  std::string name;  // recovered-YYYYMMDD-HHMMSS[-N].DAT
  std::string path;
  std::string stamp;  // "YYYY-MM-DD HH:MM:SS" read from the name
  int sequence = 1;   // N of the suffix, 1 without one
};

// The recovery files of `folder`, newest first (by the time in the name, then the suffix).
std::vector<RecoveryFile> ListRecoveryFiles(const std::string& folder);

// Copies `from` to `to` atomically. Only a regular file of at most MaxModelFileBytes is read,
// opened without waiting. Without `overwrite` an existing `to` is kept and the copy refused.
// False with `error` saying why.
bool CopyFileAtomically(const std::string& from, const std::string& to, bool overwrite,
                        std::string& error);

}  // namespace vorta
