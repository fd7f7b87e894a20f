/*
 * Turns a network into a drawable map, adds solver results and prepares the layout of nodes
 * without a place. Nodes and links keep the network's order throughout: AddMapResults matches
 * solution values to entries by index, and MapLayoutRequest makes one box per node in that order
 * so that PlaceByLayout can hand the centres back by index. A change that drops or reorders
 * entries in one step breaks the others.
 */
#include "core/pictures/network_map.h"

#include <algorithm>
#include <cmath>

#include "core/units/unit_conversions.h"

namespace vorta {
namespace {

// A node's box in the layout, points: the marker and room around it.
constexpr double NodeBoxPoints = 8;
// A typical link of a partly placed network is laid out this long, points.
constexpr double TypicalLinkPoints = 72;

}  // namespace

NetworkMap NetworkMapOf(const Network& net) {
  NetworkMap map;
  map.nodes.reserve(net.nodes.size());
  for (const NetworkNode& n : net.nodes) {
    MapNode m;
    m.name = n.name;
    m.kind = n.kind;
    // Without coordinates the place stays empty, which HasAllPositions and MapLayoutRequest tell
    // apart from a real node at 0, 0.
    if (n.hasCoordinates) m.at = Point{n.x, n.y};
    map.nodes.push_back(std::move(m));
  }
  map.links.reserve(net.links.size());
  const int count = static_cast<int>(net.nodes.size());
  for (const Link& l : net.links) {
    MapLink m;
    m.name = l.name;
    m.kind = l.kind;
    m.valveKind = l.valveKind;
    // An end outside the node list becomes -1. Later code tests only for negative ends before it
    // indexes the nodes, so this is the one upper bound check.
    m.from = l.from >= 0 && l.from < count ? l.from : -1;
    m.to = l.to >= 0 && l.to < count ? l.to : -1;
    for (const Vertex& v : l.vertices) m.vertices.push_back({v.x, v.y});
    m.closed = l.status == LinkStatus::Closed;
    map.links.push_back(std::move(m));
  }
  return map;
}

void AddMapResults(NetworkMap& map, const hydraulics::Solution& s, const OutputUnits& units) {
  map.pressureUnit = std::string(InfoOf(units.pressure).symbol);
  map.flowUnit = std::string(InfoOf(units.flow).symbol);
  // A pressure in m of water: EPANET's water (specific gravity 1).
  constexpr double kWaterPsiPerFoot = 0.43329;
  for (std::size_t i = 0; i < map.nodes.size() && i < s.pressure.size(); ++i)
    if (map.nodes[i].kind == NodeKind::Junction && std::isfinite(s.pressure[i]))
      map.nodes[i].pressure = FromUs(s.pressure[i], units.pressure, kWaterPsiPerFoot);
  for (std::size_t j = 0; j < map.links.size(); ++j) {
    if (j < s.flow.size() && std::isfinite(s.flow[j]))
      map.links[j].flow = FromUs(s.flow[j], units.flow);
    // The solve's state replaces the one from the file, so a link closed in the file but open in
    // the solution is drawn open.
    if (j < s.status.size())
      map.links[j].closed = s.status[j] == hydraulics::LinkState::Closed ||
                            s.status[j] == hydraulics::LinkState::TempClosed ||
                            s.status[j] == hydraulics::LinkState::Xhead;
  }
}

bool HasAllPositions(const NetworkMap& map) {
  return std::all_of(map.nodes.begin(), map.nodes.end(),
                     [](const MapNode& n) { return n.at.has_value(); });
}

LayoutRequest MapLayoutRequest(const NetworkMap& map) {
  LayoutRequest request;
  request.multilevel = map.nodes.size() > MultilevelLayoutFrom;
  // The file's places scaled so that the median link between two placed nodes is about an inch.
  std::vector<double> lengths;
  for (const MapLink& l : map.links) {
    if (l.from < 0 || l.to < 0 || !map.nodes[l.from].at || !map.nodes[l.to].at) continue;
    const Point a = *map.nodes[l.from].at, b = *map.nodes[l.to].at;
    const double d = std::hypot(a.x - b.x, a.y - b.y);
    // Nodes at the same spot add no length; a median of 0 would make the scale infinite.
    if (d > 0) lengths.push_back(d);
  }
  double scale = 1;
  if (!lengths.empty()) {
    // Only the middle element needs its sorted place. Lengths 10, 20, 40 and 50 give index 2, so
    // 40, and a scale of 72 / 40 = 1.8.
    std::nth_element(lengths.begin(), lengths.begin() + lengths.size() / 2, lengths.end());
    scale = TypicalLinkPoints / lengths[lengths.size() / 2];
  }
  for (const MapNode& n : map.nodes) {
    LayoutBox box{NodeBoxPoints, NodeBoxPoints, std::nullopt};
    if (n.at) box.pinned = Point{n.at->x * scale, n.at->y * scale};
    request.boxes.push_back(box);
  }
  // Loops and links missing an end are left out, so a position in request.links is not an index
  // into map.links.
  for (const MapLink& l : map.links)
    if (l.from >= 0 && l.to >= 0 && l.from != l.to) request.links.emplace_back(l.from, l.to);
  return request;
}

void PlaceByLayout(NetworkMap& map, const std::vector<Point>& centres) {
  for (std::size_t i = 0; i < map.nodes.size() && i < centres.size(); ++i)
    map.nodes[i].at = centres[i];
  for (MapLink& l : map.links) l.vertices.clear();
}

}  // namespace vorta
