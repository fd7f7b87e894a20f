// The map of a network of 12,500 junctions (a 125 x 100 grid with its solution): the map built
// from the network, the labels placed and the SVG written, as `vorta draw NET.inp` does once the
// network is solved. Goal: under a second.
#include <benchmark/benchmark.h>

#include <string>

#include "core/hydraulics/solve.h"
#include "core/pictures/network_map_svg.h"
#include "support/small_networks.h"

namespace {

using namespace vorta;

void NetworkMap12500(benchmark::State& state) {
  const Network net = testing_networks::GridNetwork(125, 100);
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
