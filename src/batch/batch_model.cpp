/*
 * Reads the model file named in the options and then sets the four report titles from the command
 * line; a failed read returns its reason first, so titles are set only on a model that was read.
 */
#include "batch/batch_model.h"

#include <string>

#include "files/model_file.h"
#include "reports/output_titles.h"
#include "shell/error_window.h"

namespace vorta {
namespace {

std::string ReadFailure(const ModelFileError& e) {
  // The reader's own wording wins; the error number matters only when there is none.
  if (!e.reason.empty()) return e.reason;
  switch (e.number) {
    case ErrFileNotFound: return "FILE NOT FOUND";
    case ErrBadFileName: return "BAD FILE NAME";
    default: return "CANNOT BE READ (ERROR " + std::to_string(e.number) + ")";
  }
}

}  // namespace

std::optional<std::string> LoadBatchModel(const BatchOptions& options, NetworkModel& model) {
  ModelFileError error;
  if (!ReadModelFile(options.model, model, error)) return ReadFailure(error);
  model.EngineerTitle = TypedTitle(options.engineer);
  model.ProjectTitle = TypedTitle(options.project);
  model.NetworkTitle = TypedTitle(options.network);
  model.OtherTitle = TypedTitle(options.other);
  return std::nullopt;
}

}  // namespace vorta
