// `vorta recover [NAME] [-o FILE] [--force] [--list]`: the recovery files the interactive program
// left (see core/files/recovery_files.h) listed, or one copied where the Load Data dialog reaches
// it.
#pragma once

#include <iosfwd>
#include <string>

#include "batch/common/exit_status.h"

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

// Adds the subcommand and its options to the command line.
CLI::App* AddRecoverCommand(CLI::App& cli, RecoverOptions& options);

// Exit status: 0 copied or listed; 1 no recovery file; 2 usage error or a file that cannot be
// read or written.
ExitStatus RunRecoverCommand(const RecoverOptions& options, std::ostream& out, std::ostream& err);

}  // namespace vorta
