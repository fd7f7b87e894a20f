#include "batch/pictures/picture_commands.h"

#include <CLI/CLI.hpp>

#include "batch/common/method_option.h"
#include "batch/common/model_settings.h"
#include "batch/common/quiet_option.h"
#include "batch/common/unit_options.h"

namespace vorta {

PictureCommands AddPictureCommands(CLI::App& cli, BatchOptions& batch, PictureOptions& options) {
  PictureCommands c;
  c.draw = cli.add_subcommand("draw", "Draw the network with its results as an SVG picture");
  c.draw->add_option("MODEL", batch.model, "Model file")->required();
  c.draw->add_option("-o", options.output, "Write the picture to this file (default stdout)");
  c.draw->add_flag("--no-results", options.noResults, "Draw the network only, without a solve");
  c.draw->add_option("--layout", options.layout, "Node positions: CSV name,x,y with that header");
  AddSetOption(*c.draw, batch);
  AddMethodOption(*c.draw, batch);
  AddQuietOption(*c.draw, batch);
  c.plot = cli.add_subcommand("plot", "Plot a pump's curve with its operating point as SVG");
  c.plot->add_option("MODEL", batch.model, "Model file")->required();
  c.plot->add_option("PUMP", options.pump, "The pump's name")->required();
  c.plot->add_option("-o", options.output, "Write the plot to this file (default stdout)");
  AddSetOption(*c.plot, batch);
  AddMethodOption(*c.plot, batch);
  AddQuietOption(*c.plot, batch);
  c.report = cli.add_subcommand("report", "Write the results as one self-contained HTML report");
  c.report->add_option("MODEL", batch.model, "Model file")->required();
  c.report->add_option("-o", options.output, "Write the report to this file (default stdout)");
  c.report->add_option("--layout", options.layout, "Node positions: CSV name,x,y with that header");
  c.report->add_option("--engineer", batch.engineer, "Report title: engineer");
  c.report->add_option("--project", batch.project, "Report title: project");
  c.report->add_option("--network", batch.network, "Report title: piping network");
  c.report->add_option("--other", batch.other, "Report title: other");
  AddUnitOptions(*c.report, batch);
  AddSetOption(*c.report, batch);
  AddMethodOption(*c.report, batch);
  AddQuietOption(*c.report, batch);
  return c;
}

}  // namespace vorta
