// `vorta draw MODEL`: the network as an SVG picture, with the results of a solve unless
// --no-results.
#include <filesystem>
#include <memory>
#include <ostream>

#include "batch/common/batch_model.h"
#include "platform/exit_status.h"
#include "batch/pictures/draw_network.h"
#include "batch/common/model_settings.h"
#include "batch/pictures/output_file.h"
#include "batch/pictures/network_pictures.h"
#include "batch/pictures/picture_commands.h"
#include "batch/solve/network_solve_command.h"

namespace vorta {

ExitStatus RunDrawCommand(const BatchOptions& batch, const PictureOptions& options,
                          std::ostream& out, std::ostream& err) {
  if (IsNetworkFile(batch.model)) return RunNetworkDrawCommand(batch, options, out, err);
  auto s = std::make_unique<BatchSolution>();
  if (!LoadCommandModel(batch, s->model, err)) return ExitUsage;
  ExitStatus status = ExitOk;
  if (options.noResults) {
    // The network alone, with the faults the review finds marked on it.
    s->faults = ModelErrors(s->model);
  } else {
    status = SolveBatchModel(*s, batch);
    for (const std::string& w : s->warnings) err << "vorta: " << w << "\n";
    for (const std::string& p : s->problems) err << "vorta: " << p << "\n";
  }
  const std::string title = PictureTitle(batch.model);
  const NetworkPicture picture = SolutionPicture(*s, title, !options.noResults);
  std::string error;
  const std::optional<std::string> svg = DrawNetwork(picture, options.layout, error);
  if (!svg) {
    err << "vorta: " << error << "\n";
    return ExitUsage;
  }
  if (!WriteOutput(options.output, *svg, out, error)) {
    err << "vorta: " << error << "\n";
    return ExitUsage;
  }
  return status;
}

}  // namespace vorta
