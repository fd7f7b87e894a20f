// Solver benchmarks on BENCH100.DAT, a looped grid of 100 items (82 pipes, 2 pumps, 7 valves,
// 9 inlets/outlets) with 48 interior nodes: one iteration, a whole solve to 0.1 gpm, and
// `vorta solve` as a whole process.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/compiler/compile_model.h"
#include "core/files/model_file.h"
#include "core/solver/iteration_control.h"
#include "core/solver/run_solve.h"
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
  static const std::unique_ptr<Tables> t = [] {
    auto t = std::make_unique<Tables>();
    ModelFileError error;
    if (!ReadModelFile(kModel, t->model, error)) std::abort();
    std::vector<CompileNote> notes;
    if (!CompileNetwork(t->model, t->net, CollectNotes(notes))) std::abort();
    return t;
  }();
  return *t;
}

// The loaded model, not yet compiled.
const NetworkModel& Loaded() {
  static const std::unique_ptr<NetworkModel> m = [] {
    auto m = std::make_unique<NetworkModel>();
    ModelFileError error;
    if (!ReadModelFile(kModel, *m, error)) std::abort();
    return m;
  }();
  return *m;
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
  if (CheckSolveReady(t->model, t->net) || InitialiseSolve(t->model, t->net, t->solver)) std::abort();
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
    if (InitialiseSolve(t->model, t->net, t->solver)) std::abort();
    t->solver.IterationCount = 0;
    if (RunSolve(t->model, t->net, t->solver, {.tolerance = 0.1}).outcome != SolveOutcome::Converged)
      std::abort();
    iterations = t->solver.IterationCount;
  }
  state.counters["iterations"] = iterations;
}
BENCHMARK(WholeSolve)->Unit(benchmark::kMicrosecond);

// `vorta solve BENCH100.DAT --json` from start to exit; the program sits beside this benchmark.
void SolveProcess(benchmark::State& state) {
  char self[PATH_MAX] = {};
  if (::readlink("/proc/self/exe", self, sizeof self - 1) <= 0) std::abort();
  const std::filesystem::path vorta = std::filesystem::path(self).parent_path() / "vorta";
  std::string cmd = "'";
  cmd.append(vorta.string()).append("' solve '").append(kModel).append("' --json >/dev/null");
  for (auto _ : state)
    if (std::system(cmd.c_str()) != 0) std::abort();
}
BENCHMARK(SolveProcess)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
