#include <ostream>
#include <sstream>

#include "batch/common/batch_commands.h"
#include "batch/common/batch_model.h"
#include "batch/common/batch_output.h"
#include "batch/common/model_settings.h"
#include "core/printed_reports/input_listing.h"

namespace vorta {

// `vorta list MODEL`: the printed input data listing of a model file, on standard output in
// UTF-8.
ExitStatus RunListCommand(const BatchOptions& options, std::ostream& out, std::ostream& err) {
  NetworkModel model;
  if (!LoadCommandModel(options, model, err)) return ExitUsage;
  std::ostringstream listing;
  WriteInputListing(model, listing);
  WriteReportText(out, listing.str());
  return FinishOutput(out, err, ExitOk);
}

}  // namespace vorta
