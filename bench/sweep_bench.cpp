// Sweep throughput on BENCH100.DAT: cases per second, a case being a copy of the model with its
// values stored, a compile and a solve to 0.1 gpm (what `vorta sweep` does per row), on one
// thread and on every core, and the parallel efficiency of the two:
//   efficiency = (cases/s on N threads) / (N x cases/s on one thread).
// On a machine that other work keeps busy the threads wait for a core and the wall-clock
// efficiency falls for reasons outside the sweep; the processor time a case takes on N threads
// against one thread (cpu_efficiency) shows whether the sweep itself scales (no locks held long,
// nothing shared written).
// Rows are formatted as the command formats them and dropped.
#include <benchmark/benchmark.h>

#include <time.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>

#include "core/compiler/compile_model.h"
#include "core/files/model_file.h"
#include "core/study/case_figures.h"
#include "core/study/case_sources.h"
#include "core/study/sweep_run.h"

namespace {

using namespace vorta;

const std::string kModel = std::string(VORTA_SOURCE_DIR) + "/tests/e2e/models/BENCH100.DAT";

struct Study {
  NetworkModel base;
  SweepPlan plan;
  CaseGrid grid;
};

// A pipe diameter against a demand, reporting every node pressure (the default report), with
// `cases` cases.
std::unique_ptr<Study> MakeStudy(long cases) {
  auto s = std::make_unique<Study>();
  if (!ReadModelFile(kModel, s->base).ok()) std::abort();
  NetworkModel compiled = s->base;
  auto net = std::make_unique<CompiledNetwork>();
  std::vector<CompileNote> notes;
  if (!CompileNetwork(compiled, *net, CollectNotes(notes))) std::abort();
  std::string reason;
  for (const std::string& text : {std::string("PH11.diameter=6:10:") + std::to_string(cases / 10),
                                  std::string("J11.netflow=10:30:10")}) {
    std::optional<VaryRange> r = ParseVaryRange(text, reason);
    std::optional<EditTarget> t = r ? FindEditTarget(s->base, r->where, reason) : std::nullopt;
    if (!t) std::abort();
    s->plan.targets.push_back(*t);
    s->plan.labels.push_back(r->where);
    s->grid.ranges.push_back(*r);
  }
  s->plan.base = &s->base;
  s->plan.figures = DefaultFigures(s->base, *net);
  s->plan.solve = {.tolerance = 0.1, .maxIterations = 1000};
  return s;
}

double ProcessCpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

// Seconds to sweep the study's grid on `threads` threads; `cpu` adds the processor seconds.
double SweepSeconds(const Study& study, int threads, double* cpu = nullptr) {
  const double cpuStart = ProcessCpuSeconds();
  SweepPlan plan = study.plan;
  plan.threads = threads;
  GridCases cases(study.grid, Shard{});
  const auto start = std::chrono::steady_clock::now();
  const SweepCounts counts = RunSweep(plan, cases, [](const std::string& row) {
    benchmark::DoNotOptimize(row.data());
    return true;
  });
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  if (counts.converged != study.grid.CaseCount()) std::abort();
  if (cpu) *cpu += ProcessCpuSeconds() - cpuStart;
  return seconds;
}

int AllCores() { return static_cast<int>(std::max(1u, std::thread::hardware_concurrency())); }

// Cases per second on range(0) threads (0: every core), with the linear method (range(1) 0) or
// Newton's (1).
void SweepCases(benchmark::State& state) {
  const int threads = state.range(0) > 0 ? static_cast<int>(state.range(0)) : AllCores();
  const auto study = MakeStudy(200L * threads);
  study->plan.solve.method = state.range(1) == 1 ? SolveMethod::Newton : SolveMethod::Linear;
  state.SetLabel(SolveMethodName(study->plan.solve.method));
  for (auto _ : state) state.SetIterationTime(SweepSeconds(*study, threads));
  state.counters["threads"] = threads;
  state.counters["cases/s"] = benchmark::Counter(
      static_cast<double>(study->grid.CaseCount()) * static_cast<double>(state.iterations()),
      benchmark::Counter::kIsRate);
}
BENCHMARK(SweepCases)
    ->Args({1, 0})
    ->Args({0, 0})
    ->Args({1, 1})
    ->Args({0, 1})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// One thread and every core in the same run, 200 cases per thread each: the two rates and the
// parallel efficiency.
void SweepParallelEfficiency(benchmark::State& state) {
  const int threads = AllCores();
  const auto one = MakeStudy(200);
  const auto all = MakeStudy(200L * threads);
  double oneSeconds = 0, allSeconds = 0, oneCpu = 0, allCpu = 0;
  for (auto _ : state) {
    oneSeconds += SweepSeconds(*one, 1, &oneCpu);
    allSeconds += SweepSeconds(*all, threads, &allCpu);
  }
  const double n = static_cast<double>(state.iterations());
  const double rateOne = static_cast<double>(one->grid.CaseCount()) * n / oneSeconds;
  const double rateAll = static_cast<double>(all->grid.CaseCount()) * n / allSeconds;
  state.counters["threads"] = threads;
  state.counters["cases/s_1"] = rateOne;
  state.counters["cases/s_all"] = rateAll;
  state.counters["efficiency_%"] = 100 * rateAll / (threads * rateOne);
  state.counters["cpu_efficiency_%"] = 100 * (oneCpu / static_cast<double>(one->grid.CaseCount())) /
                                       (allCpu / static_cast<double>(all->grid.CaseCount()));
}
BENCHMARK(SweepParallelEfficiency)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
