// The network picture of a batch run: built from the solution (results where a solve ran, the
// problems as notes), laid out by the layout program or a layout file, and drawn as SVG.
// Shared by vorta draw, vorta plot and vorta report.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "batch/pictures/batch_solution.h"
#include "core/pictures/network_picture.h"
#include "core/pictures/pump_plot.h"

namespace vorta {

inline constexpr std::size_t MaxLayoutFileBytes = 64u << 20;

// The picture of `s` with `title`; with `results` the pressures and flows of a solve that ran.
// Texts are UTF-8.
// The title of a picture of the model file `modelPath`: its file name, with the bytes that are
// not UTF-8 (and control characters) shown as '?' as every message shows them, so that the SVG
// and the HTML report stay well-formed UTF-8.
std::string PictureTitle(const std::string& modelPath);

NetworkPicture SolutionPicture(const BatchSolution& s, const std::string& title, bool results);

// The plot of the pump in equipment slot `slot` of `s`, titled after the model; with the
// operating point once solved, otherwise the problems as notes. Texts are UTF-8.
PumpPlot SolutionPumpPlot(const BatchSolution& s, int slot, const std::string& modelTitle);

// The SVG document of `picture`, laid out from `layoutPath` (node positions; empty: laid out
// automatically, as are nodes the file does not give). Nothing, with `error` set, when the file
// cannot be read or the layout fails. The layout file is read by ReadInputFile: a regular file of
// at most MaxLayoutFileBytes, opened without waiting.
std::optional<std::string> DrawNetwork(const NetworkPicture& picture, const std::string& layoutPath,
                                       std::string& error);

}  // namespace vorta
