#include "batch/recovery/recover_command.h"

#include <CLI/CLI.hpp>
#include <sys/stat.h>

#include <cstdlib>
#include <memory>
#include <ostream>
#include <vector>

#include "batch/common/batch_output.h"
#include "core/files/input_file.h"
#include "core/files/model_file.h"
#include "core/files/recovery_files.h"

namespace vorta {
namespace {

// "12 items, 8 nodes, liquid WATER" from the file's contents, or why they cannot be read.
std::string Contents(const std::string& path) {
  // Only a regular file is read, without waiting and no more than a model file can hold: a FIFO
  // or a link to a device in the folder cannot stop or swamp the listing.
  std::string text;
  InputFailure failure;
  if (!ReadInputFile(path, MaxModelFileBytes, text, failure))
    return "cannot be read: " + InputFailureText(failure);
  NetworkModel model;
  if (const Status read = ParseModelText(text, model); !read) return "cannot be read: " + read.text;
  std::string contents = std::to_string(model.EquipmentCount) + " items, " +
                         std::to_string(model.NodeCount) + " nodes";
  if (model.LiquidEntered == 1) contents += ", liquid " + MessageText(model.LiquidName);
  return contents;
}

ExitStatus List(const std::vector<RecoveryFile>& files, std::ostream& out, std::ostream& err) {
  for (const RecoveryFile& f : files)
    out << f.stamp << "  " << f.name << "  " << Contents(f.path) << "\n";
  return FinishOutput(out, err, ExitOk);
}

}  // namespace

CommandWork AddRecoverOptions(CLI::App& command) {
  auto options = std::make_shared<RecoverOptions>();
  command.add_option("NAME", options->name, "A recovery file (default: the newest)");
  command.add_option("-o,--output", options->output, "The copy (default RECOVER.DAT)");
  command.add_flag("--force", options->force, "Replace an existing copy");
  command.add_flag("--list", options->list, "List the recovery files, newest first");
  return [options](std::ostream& out, std::ostream& err) {
    options->folder =
        RecoveryFolder(std::getenv("XDG_STATE_HOME"), std::getenv("HOME"), options->folderProblem);
    return RunRecoverCommand(*options, out, err);
  };
}

ExitStatus RunRecoverCommand(const RecoverOptions& options, std::ostream& out, std::ostream& err) {
  if (options.folder.empty()) {
    err << "vorta: " << options.folderProblem << "\n";
    return ExitFault;
  }
  // A folder that another user owns or may write could hold planted models.
  struct stat folder;
  std::string problem;
  if (::stat(options.folder.c_str(), &folder) == 0 &&
      !CheckRecoveryFolder(options.folder, problem)) {
    err << "vorta: " << ArgumentText(problem) << "\n";
    return ExitUsage;
  }
  const std::vector<RecoveryFile> files = ListRecoveryFiles(options.folder);
  if (options.list) {
    if (files.empty()) {
      err << "vorta: no recovery file in " << options.folder << "\n";
      return ExitFault;
    }
    return List(files, out, err);
  }

  std::string from;
  if (options.name.empty()) {
    if (files.empty()) {
      err << "vorta: no recovery file in " << options.folder << "\n";
      return ExitFault;
    }
    from = files.front().path;
  } else {
    // A bare name is looked for in the recovery folder; a path is taken as it is.
    from = options.name.find('/') == std::string::npos ? options.folder + "/" + options.name
                                                       : options.name;
    struct stat st;
    if (::stat(from.c_str(), &st) != 0) {
      err << "vorta: no recovery file " << ArgumentText(from) << "\n";
      return ExitFault;
    }
  }
  std::string error;
  if (!CopyFileAtomically(from, options.output, options.force, error)) {
    err << "vorta: " << ArgumentText(error) << "\n";
    return ExitUsage;
  }
  out << ArgumentText(from) << " copied to " << ArgumentText(options.output) << "\n";
  return FinishOutput(out, err, ExitOk);
}

}  // namespace vorta
