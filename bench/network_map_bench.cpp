// The map of a network of 12,500 junctions (a 125 x 100 grid with its solution): the map built
// from the network, the labels placed and the SVG written, as `vorta draw NET.inp` does once the
// network is solved. Goal: under a second.
#include <benchmark/benchmark.h>

#include <string>

#include "core/hydraulics/solve.h"
#include "core/pictures/network_map_svg.h"

namespace {

using namespace vorta;

Network Grid(int rows, int cols) {
  Network net;
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < cols; ++c) {
      NetworkNode n;
      n.name = "J" + std::to_string(r) + "_" + std::to_string(c);
      n.demands.push_back(Demand{.base = 10, .pattern = kNone, .category = {}});
      n.hasCoordinates = true;
      n.x = 100.0 * c;
      n.y = -100.0 * r;
      net.nodes.push_back(std::move(n));
    }
  NetworkNode source;
  source.name = "R";
  source.kind = NodeKind::Reservoir;
  source.elevation = 300;
  source.hasCoordinates = true;
  source.x = -100;
  net.nodes.push_back(std::move(source));
  auto pipe = [&net](std::string name, int a, int b) {
    Link l;
    l.name = std::move(name);
    l.from = a;
    l.to = b;
    l.length = 100;
    l.diameter = 12;
    l.roughness = 120;
    net.links.push_back(std::move(l));
  };
  pipe("S", rows * cols, 0);
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < cols; ++c) {
      const std::string at = std::to_string(r) + "_" + std::to_string(c);
      if (c + 1 < cols) pipe("H" + at, r * cols + c, r * cols + c + 1);
      if (r + 1 < rows) pipe("V" + at, r * cols + c, (r + 1) * cols + c);
    }
  IndexNames(net);
  return net;
}

void NetworkMap12500(benchmark::State& state) {
  const Network net = Grid(125, 100);
  hydraulics::SolveSummary summary;
  const hydraulics::Solution solution = hydraulics::Solve(net, {}, &summary);
  std::size_t bytes = 0;
  for (auto _ : state) {
    NetworkMap map = NetworkMapOf(net);
    AddMapResults(map, solution, UsUnits());
    const std::string svg = NetworkMapSvg(map);
    bytes = svg.size();
    benchmark::DoNotOptimize(svg.data());
  }
  state.counters["svg_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(NetworkMap12500)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
