/*
 * Ties one subcommand's options to the work that prints a model's listing: the options are filled
 * while the command line is parsed, and the returned function later converts the titles, loads the
 * model and writes the listing, stopping at the first step that fails.
 */
#include <CLI/CLI.hpp>

#include <memory>
#include <ostream>
#include <sstream>

#include "batch/common/batch_commands.h"
#include "batch/common/batch_model.h"
#include "batch/common/batch_output.h"
#include "batch/common/model_settings.h"
#include "batch/common/title_options.h"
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

CommandWork AddListOptions(CLI::App& command) {
  // Shared ownership keeps the options alive for CLI11, which writes into them while parsing, and
  // for the returned function, which outlives this one.
  auto options = std::make_shared<BatchOptions>();
  command.add_option("MODEL", options->model, "Model file")->required();
  AddTitleOptions(command, *options);
  AddSetOption(command, *options);
  return [options](std::ostream& out, std::ostream& err) {
    if (!ConvertTitles(*options, err)) return ExitUsage;
    return RunListCommand(*options, out, err);
  };
}

}  // namespace vorta
