// Networks built in code for the tests of the engine's front ends: a few calls make a junction,
// a reservoir, a pipe, a pump or a valve, in EPANET's US units (ft, in, gpm, H-W C).
#pragma once

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "core/network/network.h"

namespace vorta::testing_networks {

inline ElementId AddNode(Network& net, std::string name, NodeKind kind, double elevation,
                         double demand = 0) {
  NetworkNode n;
  n.name = std::move(name);
  n.kind = kind;
  n.elevation = elevation;
  if (kind == NodeKind::Junction)
    n.demands.push_back(Demand{.base = demand, .pattern = kNone, .category = {}});
  if (kind == NodeKind::Tank) {
    n.initialLevel = 10;
    n.maximumLevel = 20;
    n.diameter = 50;
  }
  // Junctions before reservoirs and tanks, as the reader orders them.
  auto at = net.nodes.end();
  if (kind == NodeKind::Junction)
    at = std::find_if(net.nodes.begin(), net.nodes.end(),
                      [](const NetworkNode& m) { return m.kind != NodeKind::Junction; });
  const ElementId id = static_cast<ElementId>(at - net.nodes.begin());
  for (Link& l : net.links) {
    if (l.from >= id) ++l.from;
    if (l.to >= id) ++l.to;
  }
  net.nodes.insert(at, std::move(n));
  IndexNames(net);
  return id;
}

inline ElementId Junction(Network& net, std::string name, double elevation, double demand = 0) {
  return AddNode(net, std::move(name), NodeKind::Junction, elevation, demand);
}
inline ElementId Reservoir(Network& net, std::string name, double head) {
  return AddNode(net, std::move(name), NodeKind::Reservoir, head);
}

inline Link& AddLink(Network& net, std::string name, LinkKind kind, const std::string& from,
                     const std::string& to) {
  Link l;
  l.name = std::move(name);
  l.kind = kind;
  l.from = FindNode(net, from);
  l.to = FindNode(net, to);
  net.links.push_back(std::move(l));
  IndexNames(net);
  return net.links.back();
}

inline Link& Pipe(Network& net, std::string name, const std::string& from, const std::string& to,
                  double length = 1000, double diameter = 8, double roughness = 100) {
  Link& l = AddLink(net, std::move(name), LinkKind::Pipe, from, to);
  l.length = length;
  l.diameter = diameter;
  l.roughness = roughness;
  return l;
}

inline ElementId AddCurve(Network& net, std::string name, std::vector<double> x,
                          std::vector<double> y, CurveKind kind = CurveKind::Pump) {
  net.curves.push_back(Curve{
      .name = std::move(name), .kind = kind, .x = std::move(x), .y = std::move(y), .comment = {}});
  IndexNames(net);
  return static_cast<ElementId>(net.curves.size() - 1);
}

inline Link& Pump(Network& net, std::string name, const std::string& from, const std::string& to,
                  ElementId curve) {
  Link& l = AddLink(net, std::move(name), LinkKind::Pump, from, to);
  l.headCurve = curve;
  return l;
}

inline Link& Valve(Network& net, std::string name, const std::string& from, const std::string& to,
                   ValveKind kind, double setting, double diameter = 8) {
  Link& l = AddLink(net, std::move(name), LinkKind::Valve, from, to);
  l.valveKind = kind;
  l.setting = setting;
  l.diameter = diameter;
  l.status = LinkStatus::Active;
  return l;
}

// A reservoir R1 at 200 ft feeding J1 (50 gpm) and J2 (100 gpm) at 100 ft through P1 and P2.
inline Network LineNetwork() {
  Network net;
  Reservoir(net, "R1", 200);
  Junction(net, "J1", 100, 50);
  Junction(net, "J2", 100, 100);
  Pipe(net, "P1", "R1", "J1");
  Pipe(net, "P2", "J1", "J2");
  return net;
}

// A rows x cols grid of junctions (J<r>_<c>, 100 ft apart at elevation 0, 10 gpm each) fed by a
// reservoir R at 300 ft beside the first; pipes H<r>_<c> along the rows and V<r>_<c> down the
// columns. Built directly (not through the helpers above) so that 12,500 nodes take no time.
inline Network GridNetwork(int rows, int cols, bool coordinates = true) {
  Network net;
  auto id = [cols](int r, int c) { return static_cast<ElementId>(r * cols + c); };
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < cols; ++c) {
      NetworkNode n;
      n.name = "J" + std::to_string(r) + "_" + std::to_string(c);
      n.demands.push_back(Demand{.base = 10, .pattern = kNone, .category = {}});
      n.hasCoordinates = coordinates;
      n.x = 100.0 * c;
      n.y = -100.0 * r;
      net.nodes.push_back(std::move(n));
    }
  NetworkNode source;
  source.name = "R";
  source.kind = NodeKind::Reservoir;
  source.elevation = 300;
  source.hasCoordinates = coordinates;
  source.x = -100;
  net.nodes.push_back(std::move(source));
  auto pipe = [&net](std::string name, ElementId a, ElementId b) {
    Link l;
    l.name = std::move(name);
    l.from = a;
    l.to = b;
    l.length = 100;
    l.diameter = 12;
    l.roughness = 120;
    net.links.push_back(std::move(l));
  };
  pipe("S", static_cast<ElementId>(rows * cols), 0);
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < cols; ++c) {
      const std::string at = std::to_string(r) + "_" + std::to_string(c);
      if (c + 1 < cols) pipe("H" + at, id(r, c), id(r, c + 1));
      if (r + 1 < rows) pipe("V" + at, id(r, c), id(r + 1, c));
    }
  IndexNames(net);
  return net;
}

}  // namespace vorta::testing_networks
