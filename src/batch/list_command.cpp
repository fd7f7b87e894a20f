#include <ostream>

#include "batch/batch_commands.h"
#include "files/model_file.h"
#include "reports/input_listing.h"
#include "reports/output_titles.h"
#include "shell/error_window.h"

namespace vorta {
namespace {

std::string ReadFailure(const ModelFileError& e) {
  if (!e.reason.empty()) return e.reason;
  switch (e.number) {
    case ErrFileNotFound: return "FILE NOT FOUND";
    case ErrBadFileName: return "BAD FILE NAME";
    default: return "CANNOT BE READ (ERROR " + std::to_string(e.number) + ")";
  }
}

}  // namespace

// `vorta list MODEL`: the printed input data listing of a model file, on standard output.
int RunListCommand(const BatchOptions& options, std::ostream& out, std::ostream& err) {
  NetworkModel model;
  ModelFileError error;
  if (!ReadModelFile(options.model, model, error)) {
    err << "vorta: " << options.model << ": " << ReadFailure(error) << "\n";
    return 2;
  }
  model.EngineerTitle = TypedTitle(options.engineer);
  model.ProjectTitle = TypedTitle(options.project);
  model.NetworkTitle = TypedTitle(options.network);
  model.OtherTitle = TypedTitle(options.other);
  WriteInputListing(model, out);
  out.flush();
  return out ? 0 : 2;
}

}  // namespace vorta
