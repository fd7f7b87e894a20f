// Engine benchmarks on BENCH100.DAT, a looped grid of 100 items (82 pipes, 2 pumps, 7 valves,
// 9 inlets/outlets) with 48 interior nodes: the compile, one iteration beside a plain dense
// elimination of the same size, and a whole solve to 0.1 gpm. The whole-process runs against
// EPANET are in peer_bench.cpp.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <climits>
#include <cmath>
#include <utility>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/compiler/compile_model.h"
#include "core/files/model_file.h"
#include "core/solver/iteration_control.h"
#include "core/solver/run_solve.h"
#include "core/solver/solve_compiled.h"
#include "core/solver/solve_setup.h"

namespace {

using namespace vorta;

const std::string kModel = std::string(VORTA_SOURCE_DIR) + "/tests/e2e/models/BENCH100.DAT";

struct Tables {
  NetworkModel model;
  CompiledNetwork net;
  SolverState solver;
};

// The model loaded and compiled once; each benchmark copies it.
const Tables& Compiled() {
  static const std::unique_ptr<Tables> compiled = [] {
    auto t = std::make_unique<Tables>();
    if (!ReadModelFile(kModel, t->model).ok()) std::abort();
    std::vector<CompileNote> notes;
    if (!CompileNetwork(t->model, t->net, CollectNotes(notes))) std::abort();
    return t;
  }();
  return *compiled;
}

// The loaded model, not yet compiled.
const NetworkModel& Loaded() {
  static const std::unique_ptr<NetworkModel> loaded = [] {
    auto m = std::make_unique<NetworkModel>();
    if (!ReadModelFile(kModel, *m).ok()) std::abort();
    return m;
  }();
  return *loaded;
}

// The compile of the 100 items on 57 nodes, notes collected as `vorta solve` collects them.
void Compile(benchmark::State& state) {
  auto model = std::make_unique<NetworkModel>();
  auto net = std::make_unique<CompiledNetwork>();
  std::vector<CompileNote> notes;
  for (auto _ : state) {
    state.PauseTiming();
    *model = Loaded();
    notes.clear();
    state.ResumeTiming();
    if (!CompileNetwork(*model, *net, CollectNotes(notes))) std::abort();
    benchmark::DoNotOptimize(net->NodeItemList);
  }
}
BENCHMARK(Compile)->Unit(benchmark::kMicrosecond);

void OneIteration(benchmark::State& state) {
  auto t = std::make_unique<Tables>(Compiled());
  if (!CheckSolveReady(t->model, t->net) || !InitialiseSolve(t->model, t->net, t->solver))
    std::abort();
  for (auto _ : state) {
    if (RunIteration(t->model, t->net, t->solver) != IterationOutcome::Done) std::abort();
    benchmark::DoNotOptimize(t->solver.MaxImbalance);
  }
  state.counters["interior_nodes"] = t->net.InteriorNodeCount;
}
BENCHMARK(OneIteration);

void WholeSolve(benchmark::State& state) {
  auto t = std::make_unique<Tables>();
  int iterations = 0;
  for (auto _ : state) {
    *t = Compiled();
    if (!SolveCompiledModel(t->model, t->net, t->solver, {.tolerance = 0.1, .maxIterations = 1000})
             .status)
      std::abort();
    iterations = t->solver.IterationCount;
  }
  state.counters["iterations"] = iterations;
}
BENCHMARK(WholeSolve)->Unit(benchmark::kMicrosecond);

// The yardstick of an iteration: a plain dense Gaussian elimination (partial pivoting, back
// substitution, 64-bit) of a system of the iteration's size, 48 interior nodes, with the
// neighbours of a grid.
void DenseElimination(benchmark::State& state) {
  const int n = Compiled().net.InteriorNodeCount;
  std::vector<double> system(static_cast<std::size_t>(n * n), 0.0),
      rhs(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) {
    for (int j : {i - 8, i - 1, i + 1, i + 8})
      if (j >= 0 && j < n) system[static_cast<std::size_t>(i * n + j)] = 1.0 + 0.01 * (i + j);
    system[static_cast<std::size_t>(i * n + i)] = -5.0 - 0.01 * i;
    rhs[static_cast<std::size_t>(i)] = i;
  }
  std::vector<double> a, b, x(static_cast<std::size_t>(n));
  for (auto _ : state) {
    a = system;
    b = rhs;
    auto at = [&a, n](int i, int j) -> double& { return a[static_cast<std::size_t>(i * n + j)]; };
    for (int k = 0; k < n; ++k) {
      int p = k;
      for (int r = k + 1; r < n; ++r)
        if (std::fabs(at(r, k)) > std::fabs(at(p, k))) p = r;
      if (p != k) {
        for (int c = k; c < n; ++c) std::swap(at(k, c), at(p, c));
        std::swap(b[static_cast<std::size_t>(k)], b[static_cast<std::size_t>(p)]);
      }
      for (int r = k + 1; r < n; ++r) {
        const double f = at(r, k) / at(k, k);
        for (int c = k; c < n; ++c) at(r, c) -= f * at(k, c);
        b[static_cast<std::size_t>(r)] -= f * b[static_cast<std::size_t>(k)];
      }
    }
    for (int i = n - 1; i >= 0; --i) {
      double sum = b[static_cast<std::size_t>(i)];
      for (int j = i + 1; j < n; ++j) sum -= at(i, j) * x[static_cast<std::size_t>(j)];
      x[static_cast<std::size_t>(i)] = sum / at(i, i);
    }
    benchmark::DoNotOptimize(x.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(DenseElimination);

}  // namespace
