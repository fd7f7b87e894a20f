// The map of an EPANET network as an SVG document that stays small and quick at the size of real
// networks: every pipe in one path, the junctions as dots grouped by their pressure class (the
// colour scale of pressure_classes.h, over junctions only), reservoirs as squares and tanks as
// wide boxes, pumps and valves as symbols at the middle of their link, closed links dashed, and
// labels (the node's name, with its pressure once solved) only where they cover no other label
// and no point: the worst pressures are labelled first and keep theirs. A legend gives the
// classes with their bounds and units and the symbols.
#pragma once

#include <string>
#include <vector>

#include "core/pictures/label_placement.h"
#include "core/pictures/network_map.h"

namespace vorta {

// Labels: 10 px monospaced text (DejaVu Sans Mono is 6.02 px wide at 10 px), boxes this high.
inline constexpr double MapLabelFontSize = 10;
inline constexpr double MapLabelCharWidth = 6.1;
inline constexpr double MapLabelHeight = 12;

// The label box of a text element drawn at (x, y) (its baseline start) with `characters`.
LabelBox MapLabelBoxAt(double x, double y, int characters);

// Input: a map whose every node has its place (HasAllPositions). Output: the SVG (UTF-8).
std::string NetworkMapSvg(const NetworkMap& map);

}  // namespace vorta
