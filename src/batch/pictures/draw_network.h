// The network picture of a batch run: built from the solution (results where a solve ran, the
// problems as notes), laid out by the layout program or a layout file, and drawn as SVG.
// Shared by vorta draw, vorta plot and vorta report.
#pragma once

#include <optional>
#include <string>

#include "batch/pictures/batch_solution.h"
#include "core/pictures/network_picture.h"
#include "core/pictures/pump_plot.h"

namespace vorta {

// The picture of `s` with `title`; with `results` the pressures and flows of a solve that ran.
// Texts are UTF-8.
NetworkPicture SolutionPicture(const BatchSolution& s, const std::string& title, bool results);

// The plot of the pump in equipment slot `slot` of `s`, titled after the model; with the
// operating point once solved, otherwise the problems as notes. Texts are UTF-8.
PumpPlot SolutionPumpPlot(const BatchSolution& s, int slot, const std::string& modelTitle);

// The SVG document of `picture`, laid out from `layoutPath` (node positions; empty: laid out
// automatically, as are nodes the file does not give). Nothing, with `error` set, when the file
// cannot be read or the layout fails.
std::optional<std::string> DrawNetwork(const NetworkPicture& picture, const std::string& layoutPath,
                                       std::string& error);

}  // namespace vorta
