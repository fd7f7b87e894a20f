// `vorta recover [NAME] [-o FILE] [--force] [--list]`: the recovery files the interactive program
// left (see core/files/recovery_files.h) listed, or one copied where the Load Data dialog reaches
// it.
#pragma once

#include <iosfwd>
#include <string>

#include "batch/common/command_work.h"
#include "platform/exit_status.h"

namespace CLI {
class App;
}

namespace vorta {

struct RecoverOptions {
  std::string name;                    // a recovery file's name or path; empty: the newest
  std::string output = "RECOVER.DAT";  // where the copy goes
  bool force = false;                  // the copy may replace an existing file
  bool list = false;
  std::string folder;         // the recovery folder
  std::string folderProblem;  // why there is none, when folder is empty
};

// The options of `vorta recover` on `command`, and its work in the recovery folder of the
// environment (core/files/recovery_files.h).
CommandWork AddRecoverOptions(CLI::App& command);

// Exit status: 0 copied or listed; 1 no recovery file; 2 usage error or a file that cannot be
// read or written.
ExitStatus RunRecoverCommand(const RecoverOptions& options, std::ostream& out, std::ostream& err);

}  // namespace vorta
