// Sweep throughput on EPANET networks: cases per second on one thread, a case being what
// `vorta sweep NET.inp` does per row (the case's values stored in the worker's copy, one solve
// on the worker's HydraulicSolver, whose ordering and symbolic analysis were done once, the
// values put back, the row formatted). Goals: at least 500 cases/s on a network of Net3's size
// (10 x 10 junctions, 180 pipes) and at least 20 cases/s at 10,000 junctions (100 x 100).
// The networks are generated grids: a reservoir at one corner, pipes of 12 in, H-W C 120.
#include <benchmark/benchmark.h>

#include <memory>
#include <tuple>
#include <string>

#include "core/network/network_edit.h"
#include "core/study/case_sources.h"
#include "core/study/network_sweep.h"
#include "support/small_networks.h"

namespace {

using namespace vorta;

// The tests' grid, with 5 gpm at each junction and pipes of 300 ft.
Network Grid(int side) {
  Network net = testing_networks::GridNetwork(side, side, false);
  for (NetworkNode& n : net.nodes)
    for (Demand& d : n.demands) d.base = 5;
  for (Link& l : net.links) l.length = 300;
  return net;
}

// A pipe's diameter against a junction's demand, reporting converged, iterations and the lowest
// pressure and where (the fire-flow study's row).
void SweepCases(benchmark::State& state, int side) {
  const Network net = Grid(side);
  const std::string mid = std::to_string(side / 2);
  NetworkSweepPlan plan;
  plan.base = &net;
  CaseGrid grid;
  for (const auto& [where, from, to, n] :
       {std::tuple<std::string, double, double, long>{"H0_0.diameter", 8, 16, 10},
        {"J" + mid + "_" + mid + ".demand", 0, 1000, 10}}) {
    std::string reason;
    plan.targets.push_back(*FindNetworkEditTarget(net, where, reason));
    plan.labels.push_back(where);
    grid.ranges.push_back({where, from, to, n});
  }
  for (const char* what : {"converged", "iterations", "min-pressure", "min-pressure-node"}) {
    std::string reason;
    plan.figures.push_back(*ParseNetworkFigure(net, what, reason));
  }
  plan.threads = 1;
  long cases = 0;
  for (auto _ : state) {
    GridCases source(grid, Shard{});
    const SweepCounts counts = RunNetworkSweep(plan, source, [](const std::string& row) {
      benchmark::DoNotOptimize(row.data());
      return true;
    });
    if (counts.converged != grid.CaseCount()) state.SkipWithError("a case did not converge");
    cases += grid.CaseCount();
  }
  state.counters["cases_per_s"] =
      benchmark::Counter(static_cast<double>(cases), benchmark::Counter::kIsRate);
  state.counters["junctions"] = side * side;
  state.counters["goal_cases_per_s"] = side <= 10 ? 500 : 20;
}
// An iteration is the sweep of 100 cases.
void NetworkSweepNet3Size(benchmark::State& state) { SweepCases(state, 10); }
void NetworkSweep10000(benchmark::State& state) { SweepCases(state, 100); }
BENCHMARK(NetworkSweepNet3Size)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(NetworkSweep10000)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);

}  // namespace
