/*
 * Turns a solved or unsolved model into picture data and then into SVG. SolutionPicture and
 * SolutionPumpPlot copy what they need from the BatchSolution and convert its texts from code page
 * 437 to UTF-8. DrawNetwork then finds a place for every box, from a layout file, from the layout
 * program or from both, and renders the result.
 */
#include "batch/pictures/draw_network.h"

#include <filesystem>
#include <map>

#include "batch/common/batch_output.h"
#include "batch/pictures/layout_program.h"
#include "core/files/input_file.h"
#include "core/pictures/network_drawing.h"
#include "core/pictures/node_positions.h"
#include "platform/cp437.h"

namespace vorta {

std::string PictureTitle(const std::string& modelPath) {
  return ArgumentText(std::filesystem::path(modelPath).filename().string());
}

// Pressures, flows and faults are matched to the picture by name or slot while its names are still
// in code page 437. Converting the names earlier would make names with characters beyond ASCII
// miss their match.
NetworkPicture SolutionPicture(const BatchSolution& s, const std::string& title, bool results) {
  NetworkPicture picture = NetworkPictureOf(s.model);
  if (results && s.solved) {
    for (const NodeFigures& n : s.figures.nodes)
      if (const int i = PictureNodeIndex(picture, n.name); i >= 0)
        picture.nodes[static_cast<std::size_t>(i)].pressure = n.pressure;
    for (const ItemFigures& item : s.figures.items)
      if (item.slot >= 1 && static_cast<std::size_t>(item.slot) <= picture.links.size())
        picture.links[static_cast<std::size_t>(item.slot - 1)].flow = item.flow;
  }
  for (const Finding& f : s.faults) {
    if (f.hasItem)
      if (const int j = PictureLinkIndex(picture, f.item); j >= 0)
        picture.links[static_cast<std::size_t>(j)].fault = true;
    if (f.hasNode)
      if (const int i = PictureNodeIndex(picture, f.node); i >= 0)
        picture.nodes[static_cast<std::size_t>(i)].fault = true;
  }
  for (PictureNode& n : picture.nodes) n.name = Cp437StringToUtf8(n.name);
  for (PictureLink& l : picture.links) l.name = Cp437StringToUtf8(l.name);
  picture.title = title;
  // Problems come first among the notes, then the review's faults.
  for (const std::string& p : s.problems) picture.notes.push_back(Cp437StringToUtf8(p));
  for (const Finding& f : s.faults) picture.notes.push_back(Cp437StringToUtf8(f.text));
  return picture;
}

// The slot indexes EquipmentTable directly, so the caller must pass one that exists. Without a
// solve, figures stays null and the plot has no operating point.
PumpPlot SolutionPumpPlot(const BatchSolution& s, int slot, const std::string& modelTitle) {
  const Equipment& pump = s.model.EquipmentTable[static_cast<std::size_t>(slot)];
  const ItemFigures* figures = nullptr;
  if (s.solved)
    for (const ItemFigures& f : s.figures.items)
      if (f.slot == slot) figures = &f;
  PumpPlot plot = PumpPlotOf(pump, figures);
  plot.title = "Pump " + Cp437StringToUtf8(pump.EName) + " in " + modelTitle;
  for (const std::string& p : s.problems) plot.notes.push_back(Cp437StringToUtf8(p));
  return plot;
}

std::optional<std::string> DrawNetwork(const NetworkPicture& picture, const std::string& layoutPath,
                                       std::string& error) {
  // Stays empty without a layout file; with one, nodes the file does not name are left for the
  // layout program to place.
  std::vector<std::optional<Point>> pins;
  if (!layoutPath.empty()) {
    std::string text;
    InputFailure failure;
    if (!ReadInputFile(layoutPath, MaxLayoutFileBytes, text, failure)) {
      error = "cannot read the layout file " + ArgumentText(layoutPath) + ": " +
              InputFailureText(failure);
      return std::nullopt;
    }
    std::map<std::string, Point> positions;
    if (!ParseNodePositions(text, positions, error)) {
      // ParseNodePositions has put its reason in error; the file name is set before it.
      error = ArgumentText(layoutPath) + ": " + error;
      return std::nullopt;
    }
    pins = PinsFromPositions(picture, positions);
  }
  LayoutRequest request = NetworkLayoutRequest(picture, pins);
  PinItemsOfPinnedNodes(picture, request);
  // The first boxes of the request stand for the picture's nodes in the same order. When each of
  // them is pinned, the items are placed directly and the layout program is not started, so a
  // complete layout file works without it.
  bool allPinned = true;
  for (std::size_t i = 0; i < picture.nodes.size(); ++i)
    allPinned = allPinned && request.boxes[i].pinned.has_value();
  std::vector<Point> centres;
  if (allPinned) {
    centres = PlaceItems(picture, request);
  } else if (std::optional<std::vector<Point>> laid = RunLayoutProgram(request, error)) {
    centres = std::move(*laid);
  } else {
    return std::nullopt;
  }
  return NetworkSvg(picture, centres);
}

}  // namespace vorta
