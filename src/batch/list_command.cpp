#include <ostream>

#include "batch/batch_commands.h"
#include "batch/batch_model.h"
#include "batch/model_settings.h"
#include "core/reports/input_listing.h"

namespace vorta {

// `vorta list MODEL`: the printed input data listing of a model file, on standard output.
int RunListCommand(const BatchOptions& options, std::ostream& out, std::ostream& err) {
  NetworkModel model;
  if (std::optional<std::string> reason = LoadBatchModel(options, model)) {
    err << "vorta: " << options.model << ": " << *reason << "\n";
    return 2;
  }
  if (std::optional<std::string> message = ApplyBatchSettings(options, model)) {
    err << "vorta: " << *message << "\n";
    return 2;
  }
  WriteInputListing(model, out);
  out.flush();
  return out ? 0 : 2;
}

}  // namespace vorta
