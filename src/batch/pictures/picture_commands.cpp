/*
 * Connects the options of the three picture commands to their values and hands back the work to
 * run. Each function allocates one PictureRun, lets CLI11 store parsed values into its fields, and
 * captures the same shared pointer in the returned closure. The values therefore outlive the
 * function, and the closure must be called after parsing, when they are filled in.
 */
#include "batch/pictures/picture_commands.h"

#include <CLI/CLI.hpp>

#include <memory>

#include "batch/common/method_option.h"
#include "batch/common/model_settings.h"
#include "batch/common/title_options.h"
#include "batch/common/quiet_option.h"
#include "batch/common/unit_options.h"

namespace vorta {
namespace {

// The values of one picture command's options.
struct PictureRun {
  // Filled by the option helpers shared with other commands, as well as by MODEL.
  BatchOptions batch;
  PictureOptions picture;
};

}  // namespace

CommandWork AddDrawOptions(CLI::App& command) {
  // Shared, not local: CLI11 keeps references to these fields until it parses, and the closure
  // reads them later still.
  auto o = std::make_shared<PictureRun>();
  command.add_option("MODEL", o->batch.model, "Model file")->required();
  command.add_option("-o", o->picture.output, "Write the picture to this file (default stdout)");
  command.add_flag("--no-results", o->picture.noResults, "Draw the network only, without a solve");
  command.add_option("--layout", o->picture.layout,
                     "Node positions: CSV name,x,y with that header");
  AddSetOption(command, o->batch);
  AddMethodOption(command, o->batch);
  AddQuietOption(command, o->batch);
  return [o](std::ostream& out, std::ostream& err) {
    return RunDrawCommand(o->batch, o->picture, out, err);
  };
}

CommandWork AddPlotOptions(CLI::App& command) {
  auto o = std::make_shared<PictureRun>();
  command.add_option("MODEL", o->batch.model, "Model file")->required();
  // Required, so the work can rely on a pump name having been given.
  command.add_option("PUMP", o->picture.pump, "The pump's name")->required();
  command.add_option("-o", o->picture.output, "Write the plot to this file (default stdout)");
  AddSetOption(command, o->batch);
  AddMethodOption(command, o->batch);
  AddQuietOption(command, o->batch);
  return [o](std::ostream& out, std::ostream& err) {
    return RunPlotCommand(o->batch, o->picture, out, err);
  };
}

CommandWork AddReportOptions(CLI::App& command) {
  auto o = std::make_shared<PictureRun>();
  command.add_option("MODEL", o->batch.model, "Model file")->required();
  command.add_option("-o", o->picture.output, "Write the report to this file (default stdout)");
  command.add_option("--layout", o->picture.layout,
                     "Node positions: CSV name,x,y with that header");
  command.add_flag("--simulate", o->picture.simulate,
                   "With an .inp network: add its extended-period run (tank levels, lowest "
                   "heads, pump flows over time)");
  AddTitleOptions(command, o->batch);
  AddUnitOptions(command, o->batch);
  AddSetOption(command, o->batch);
  AddMethodOption(command, o->batch);
  AddQuietOption(command, o->batch);
  return [o](std::ostream& out, std::ostream& err) {
    // Titles are converted here because their values exist only after parsing; a failure ends the
    // command as a usage error before the report is begun.
    if (!ConvertTitles(o->batch, err)) return ExitUsage;
    return RunReportCommand(o->batch, o->picture, out, err);
  };
}

}  // namespace vorta
