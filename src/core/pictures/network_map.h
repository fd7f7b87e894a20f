// What a map of an EPANET network shows: its nodes at their places (the file's [COORDINATES]
// and [VERTICES], EPANET's own map, or an automatic layout where the file has none), its links
// between them, and once solved each junction's pressure and each link's flow and whether it is
// closed. Built from the Network alone, so that a network that cannot be solved is still drawn.
//
// Use:
//   NetworkMap map = NetworkMapOf(net);
//   AddMapResults(map, net, solution, units);          // optional
//   if (!HasAllPositions(map)) PlaceByLayout(map, <answer to MapLayoutRequest(map)>);
//   std::string svg = NetworkMapSvg(map);              // network_map_svg.h
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/hydraulics/solve.h"
#include "core/network/network.h"
#include "core/pictures/layout_request.h"
#include "core/units/output_units.h"

namespace vorta {

struct MapNode {
  std::string name;
  NodeKind kind = NodeKind::Junction;
  std::optional<Point> at;         // map units, y upwards
  std::optional<double> pressure;  // in NetworkMap::pressureUnit, junctions only
  bool fault = false;              // named by an error of the review
};

struct MapLink {
  std::string name;
  LinkKind kind = LinkKind::Pipe;
  ValveKind valveKind = ValveKind::PRV;
  int from = -1, to = -1;       // node indices
  std::vector<Point> vertices;  // map units, from the file; dropped by a layout
  bool closed = false;          // closed in the file, or by the solve
  std::optional<double> flow;   // in NetworkMap::flowUnit, + from `from` to `to`
  bool fault = false;
};

struct NetworkMap {
  std::string title;               // what the map is of (the file's name)
  std::vector<MapNode> nodes;      // in the network's node order
  std::vector<MapLink> links;      // in link order
  std::vector<std::string> notes;  // lines shown above the map: why results are missing
  std::string pressureUnit = "psi";
  std::string flowUnit = "gpm";
};

NetworkMap NetworkMapOf(const Network& net);

// The solution's junction pressures and link flows in `units` (psi or kPa, gpm or L/s as
// `vorta solve --units` writes them); links the solve closed are drawn closed.
void AddMapResults(NetworkMap& map, const hydraulics::Solution& solution, const OutputUnits& units);

bool HasAllPositions(const NetworkMap& map);

// Networks of more nodes than this are laid out by the multilevel method.
inline constexpr std::size_t MultilevelLayoutFrom = 500;

// One small box per node, its links, the nodes the file places pinned (scaled so that a
// typical link is about an inch long); multilevel for large networks.
LayoutRequest MapLayoutRequest(const NetworkMap& map);

// Takes the layout's answer (one centre per node) as every node's place; the file's vertices,
// in other units, are dropped.
void PlaceByLayout(NetworkMap& map, const std::vector<Point>& centres);

}  // namespace vorta
