/*
 * Builds a network picture from a solution and turns it into SVG text. SolutionPicture fills in
 * names, results and notes; DrawNetwork then finds a centre for each box, from a layout file where
 * one is given, and runs the layout program only when some node has no position.
 */
#include "batch/draw_network.h"

#include <fstream>
#include <iterator>
#include <map>

#include "batch/layout_program.h"
#include "core/pictures/network_drawing.h"
#include "core/pictures/node_positions.h"
#include "core/reports/reported_values.h"
#include "platform/cp437.h"

namespace vorta {

NetworkPicture SolutionPicture(const BatchSolution& s, const std::string& title, bool results) {
  NetworkPicture picture = NetworkPictureOf(s.model);
  if (results && s.solved) {
    // Compiled nodes count from 1; one the picture does not show gives a negative index and is
    // skipped.
    for (int k = 1; k <= s.net.CompiledNodeCount; ++k) {
      const int i = PictureNodeIndex(picture, s.net.CompiledNodes[static_cast<std::size_t>(k)]);
      if (i >= 0) picture.nodes[static_cast<std::size_t>(i)].pressure = NodePressure(s.model, s.solver, k);
    }
    // ItemFlow counts from 1 and links from 0: link 0 takes ItemFlow[1], so links must stay in
    // item order.
    for (std::size_t j = 0; j < picture.links.size(); ++j)
      picture.links[j].flow = s.solver.ItemFlow[j + 1];
  }
  for (PictureNode& n : picture.nodes) n.name = Cp437StringToUtf8(n.name);
  for (PictureLink& l : picture.links) l.name = Cp437StringToUtf8(l.name);
  picture.title = title;
  // Problems are noted even when the model was not solved.
  if (results)
    for (const std::string& p : s.problems) picture.notes.push_back(Cp437StringToUtf8(p));
  return picture;
}

std::optional<std::string> DrawNetwork(const NetworkPicture& picture, const std::string& layoutPath,
                                       std::string& error) {
  std::vector<std::optional<Point>> pins;
  if (!layoutPath.empty()) {
    std::ifstream in(layoutPath, std::ios::binary);
    if (!in) {
      error = "cannot read the layout file " + layoutPath;
      return std::nullopt;
    }
    const std::string text{std::istreambuf_iterator<char>(in), {}};
    std::map<std::string, Point> positions;
    if (!ParseNodePositions(text, positions, error)) {
      error = layoutPath + ": " + error;
      return std::nullopt;
    }
    pins = PinsFromPositions(picture, positions);
  }
  const LayoutRequest request = NetworkLayoutRequest(picture, pins);
  // Only the node boxes, which come first, are tested. With two of three nodes pinned the program
  // still runs; a picture without nodes needs no program.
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
