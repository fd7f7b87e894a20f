// `vorta plot MODEL PUMP`: the pump's curve with the operating point of a solve, as SVG.
#include <filesystem>
#include <memory>
#include <ostream>

#include "batch/common/batch_model.h"
#include "platform/exit_status.h"
#include "batch/pictures/batch_solution.h"
#include "batch/common/model_settings.h"
#include "batch/pictures/output_file.h"
#include "batch/pictures/picture_commands.h"
#include "batch/pictures/draw_network.h"
#include "core/pictures/pump_plot.h"
#include "platform/cp437.h"

namespace vorta {

// Checks the name against the loaded model first, so a wrong one costs no solve, then solves and
// draws with whatever status the solve gave.
ExitStatus RunPlotCommand(const BatchOptions& batch, const PictureOptions& options,
                          std::ostream& out, std::ostream& err) {
  auto s = std::make_unique<BatchSolution>();
  if (!LoadCommandModel(batch, s->model, err)) return ExitUsage;
  // Names are looked up in code page 437; the messages below print the name as it was typed.
  const std::string name = Utf8ToCp437(options.pump);
  // Slot 0 means that no item has this name.
  if (FindEquipment(s->model, name) == 0) {
    err << "vorta: " << batch.model << " has no item " << options.pump << "\n";
    return ExitUsage;
  }
  if (s->model.EquipmentTable[static_cast<std::size_t>(FindEquipment(s->model, name))].EType !=
      TypePump) {
    err << "vorta: " << options.pump << " is not a pump\n";
    return ExitUsage;
  }
  // The status is only kept here: an unsuccessful solve still gets its plot, and the status is
  // returned at the end.
  const ExitStatus status = SolveBatchModel(*s, batch);
  for (const std::string& w : s->warnings) err << "vorta: " << w << "\n";
  for (const std::string& p : s->problems) err << "vorta: " << p << "\n";
  // The compile reorders the table: the pump is looked up again.
  const int slot = FindEquipment(s->model, name);
  const std::string title = PictureTitle(batch.model);
  std::string error;
  // A failed write takes precedence over the status of the solve.
  if (!WriteOutput(options.output, PumpPlotSvg(SolutionPumpPlot(*s, slot, title)), out, error)) {
    err << "vorta: " << error << "\n";
    return ExitUsage;
  }
  return status;
}

}  // namespace vorta
