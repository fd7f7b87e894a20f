// The network engine against native EPANET, each pair measured in the same run with its
// repetitions interleaved (make bench passes --benchmark_enable_random_interleaving):
//
//   InProcessVorta/NAME    hydraulics::Solve on the network read once (the solve alone)
//   InProcessEpanet/NAME   EN_openH + EN_initH + EN_runH + EN_closeH through EPANET's toolkit on
//                          the project opened once (its hydraulic solve alone)
//   ProcessVorta/NAME      the whole process `vorta solve NAME.inp --json`, output to /dev/null
//   ProcessEpanet/NAME     the whole process `runepanet NAME.inp NAME.rpt NAME.out`
//   NewtonIteration        an iteration of `--method newton` on BENCH100.DAT: a whole Newton
//                          solve to 1e-6 gpm divided by its iterations
//   ScaleGrid300           the whole process `vorta solve` of the 300 x 300 grid with --json
//   SimulateVorta/NAME     the whole process `vorta simulate NAME.inp --json`, output to /dev/null:
//                          every report time's heads, pressures, demands, flows and statuses
//   SimulateSummary/NAME   the whole process `vorta simulate NAME.inp` (the summary only)
//   SimulateEpanet/NAME    the whole process `runepanet` of the same file: its hydraulic run
//                          over the same hours (quality off, no report sections), which writes
//                          its binary results file of every reporting period (the counterpart
//                          of --json) and a report of a few lines (of the summary)
//
// The extended-period pair runs on Net3 over 168 hours and on a 100 x 100 grid over 24 hours
// with a day's demand pattern (scripts/time-zero-inp --hours H --demand-pattern).
//
// on Net1, Net2 and Net3 (EPANET's examples, the "Net1-sized" networks), Net6 (3,323 junctions)
// and the synthetic grids of scripts/grid-network of 32 x 32, 70 x 70 and 120 x 120 junctions,
// written into a scratch folder when the benchmarks start.
//
// EPANET is never built, linked or shipped by VORTA. Build it from its public source outside the
// repository and name the two files in the environment:
//   VORTA_EPANET_LIB=/work/scratch/epanet/build/lib/libepanet2.so   (the toolkit, loaded with
//                                                                    dlopen)
//   VORTA_RUNEPANET=/work/scratch/epanet/build/bin/runepanet
// Without them the EPANET side is skipped and its ratios read "not measured".
#include <benchmark/benchmark.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bench_goals.h"
#include "bench_processes.h"
#include "core/compiler/compile_model.h"
#include "core/files/model_file.h"
#include "core/hydraulics/solve.h"
#include "core/network/inp_reader.h"
#include "core/solver/run_solve.h"
#include "core/solver/solve_setup.h"

namespace {

namespace fs = std::filesystem;
using namespace vorta;

const std::string kSource = VORTA_SOURCE_DIR;

// A folder for the grids and EPANET's report and output files.
const fs::path& Scratch() {
  static const fs::path dir = [] {
    std::string templ = (fs::temp_directory_path() / "vorta-network-bench-XXXXXX").string();
    if (::mkdtemp(templ.data()) == nullptr) std::abort();
    return fs::path(templ);
  }();
  return dir;
}

std::string Vorta() { return vorta::bench::VortaBeside(); }

int Spawn(const std::vector<std::string>& args) { return vorta::bench::SpawnQuietly(args); }

// The networks of the comparison: name -> .inp path (grids written on first use).
struct BenchNetwork {
  std::string name;
  std::string path;
  int rows = 0, columns = 0;  // a grid's size; 0 for a shipped network
  bool large = false;         // 1,000 to 15,000 junctions
};

const std::vector<BenchNetwork>& Networks() {
  static const std::vector<BenchNetwork> nets = {
      {"Net1", kSource + "/tests/networks/Net1.inp", 0, 0, false},
      {"Net2", kSource + "/tests/networks/Net2.inp", 0, 0, false},
      {"Net3", kSource + "/tests/networks/Net3.inp", 0, 0, false},
      {"Net6", kSource + "/tests/networks/Net6.inp", 0, 0, true},
      {"Grid32x32", "", 32, 32, true},
      {"Grid70x70", "", 70, 70, true},
      {"Grid120x120", "", 120, 120, true},
  };
  return nets;
}

// The network's .inp file, a grid written by scripts/grid-network the first time; empty when it
// cannot be had.
std::string PathOf(const BenchNetwork& n) {
  if (n.rows == 0) return fs::exists(n.path) ? n.path : std::string();
  const std::string path = (Scratch() / (n.name + ".inp")).string();
  if (!fs::exists(path) && Spawn({kSource + "/scripts/grid-network", std::to_string(n.rows),
                                  std::to_string(n.columns), "-o", path}) != 0)
    return {};
  return path;
}

// EPANET's toolkit, loaded from VORTA_EPANET_LIB.
struct Toolkit {
  using Project = void*;
  int (*createProject)(Project*) = nullptr;
  int (*deleteProject)(Project) = nullptr;
  int (*open)(Project, const char*, const char*, const char*) = nullptr;
  int (*close)(Project) = nullptr;
  int (*openH)(Project) = nullptr;
  int (*initH)(Project, int) = nullptr;
  int (*runH)(Project, long*) = nullptr;
  int (*closeH)(Project) = nullptr;
  std::string problem;
};

const Toolkit& Epanet() {
  static const Toolkit t = [] {
    Toolkit k;
    const char* lib = std::getenv("VORTA_EPANET_LIB");
    if (lib == nullptr || *lib == '\0') {
      k.problem = "VORTA_EPANET_LIB is not set (see bench/network_bench.cpp)";
      return k;
    }
    void* h = ::dlopen(lib, RTLD_NOW | RTLD_LOCAL);
    if (h == nullptr) {
      k.problem = std::string("cannot load VORTA_EPANET_LIB: ") + ::dlerror();
      return k;
    }
    auto get = [h, &k](auto& fn, const char* name) {
      fn = reinterpret_cast<std::remove_reference_t<decltype(fn)>>(::dlsym(h, name));
      if (fn == nullptr && k.problem.empty()) k.problem = std::string("no ") + name + " in it";
    };
    get(k.createProject, "EN_createproject");
    get(k.deleteProject, "EN_deleteproject");
    get(k.open, "EN_open");
    get(k.close, "EN_close");
    get(k.openH, "EN_openH");
    get(k.initH, "EN_initH");
    get(k.runH, "EN_runH");
    get(k.closeH, "EN_closeH");
    return k;
  }();
  return t;
}

void Skip(benchmark::State& state, const std::string& why) {
  state.SkipWithError(why.c_str());
  for (auto _ : state) break;
}

void InProcessVorta(benchmark::State& state, const BenchNetwork& n) {
  const std::string path = PathOf(n);
  if (path.empty()) return Skip(state, "no network file " + n.name);
  const InpReadResult read = ReadInpFile(path);
  if (!read.ok()) return Skip(state, "the network was not read");
  hydraulics::SolveSummary summary;
  for (auto _ : state) {
    hydraulics::Solution s = hydraulics::Solve(read.network, {}, &summary);
    benchmark::DoNotOptimize(s.head.data());
  }
  state.counters["iterations"] = summary.iterations;
  state.counters["junctions"] = read.network.junctionCount;
}

void InProcessEpanet(benchmark::State& state, const BenchNetwork& n) {
  const Toolkit& en = Epanet();
  if (!en.problem.empty()) return Skip(state, en.problem);
  const std::string path = PathOf(n);
  if (path.empty()) return Skip(state, "no network file " + n.name);
  const std::string base = (Scratch() / n.name).string();
  Toolkit::Project p = nullptr;
  if (en.createProject(&p) != 0 || en.open(p, path.c_str(), (base + ".rpt").c_str(), "") > 100)
    return Skip(state, "EPANET did not open " + n.name);
  for (auto _ : state) {
    long t = 0;
    if (en.openH(p) > 100 || en.initH(p, 0) > 100 || en.runH(p, &t) > 100) {
      state.SkipWithError("EPANET's solve failed");
      break;
    }
    en.closeH(p);
  }
  en.close(p);
  en.deleteProject(p);
}

// The network as both programs are given it whole: a copy asking for time 0 alone and no report
// sections (scripts/time-zero-inp); the grids ask for that already.
std::string TimeZeroPathOf(const BenchNetwork& n) {
  const std::string path = PathOf(n);
  if (path.empty() || n.rows != 0) return path;
  const std::string copy = (Scratch() / ("time-zero-" + n.name + ".inp")).string();
  if (!fs::exists(copy) && Spawn({kSource + "/scripts/time-zero-inp", path, copy}) != 0) return {};
  return copy;
}

void ProcessVorta(benchmark::State& state, const BenchNetwork& n) {
  const std::string path = TimeZeroPathOf(n);
  if (path.empty()) return Skip(state, "no network file " + n.name);
  for (auto _ : state)
    if (const int status = Spawn({Vorta(), "solve", path, "--json"}); status != 0 && status != 3) {
      state.SkipWithError("vorta solve failed");
      break;
    }
}

void ProcessEpanet(benchmark::State& state, const BenchNetwork& n) {
  const char* runepanet = std::getenv("VORTA_RUNEPANET");
  if (runepanet == nullptr || *runepanet == '\0')
    return Skip(state, "VORTA_RUNEPANET is not set (see bench/network_bench.cpp)");
  const std::string path = TimeZeroPathOf(n);
  if (path.empty()) return Skip(state, "no network file " + n.name);
  const std::string base = (Scratch() / ("epanet-" + n.name)).string();
  for (auto _ : state)
    if (Spawn({runepanet, path, base + ".rpt", base + ".out"}) != 0) {
      state.SkipWithError("runepanet failed");
      break;
    }
}

// An iteration of the Newton method on BENCH100.DAT: each pass a whole solve to 1e-6 gpm from
// the loaded and compiled model, its time divided by its iterations.
void NewtonIteration(benchmark::State& state) {
  struct Tables {
    NetworkModel model;
    CompiledNetwork net;
    SolverState solver;
  };
  auto t = std::make_unique<Tables>();
  std::vector<CompileNote> notes;
  if (!ReadModelFile(kSource + "/tests/e2e/models/BENCH100.DAT", t->model).ok() ||
      !CompileNetwork(t->model, t->net, CollectNotes(notes)) || !CheckSolveReady(t->model, t->net))
    return Skip(state, "BENCH100.DAT did not compile");
  int iterations = 0;
  for (auto _ : state) {
    auto run = std::make_unique<Tables>(*t);
    const auto start = std::chrono::steady_clock::now();
    InitialiseSolve(run->model, run->net, run->solver);
    run->solver.IterationCount = 0;
    const vorta::SolveSummary s =
        RunSolve(run->model, run->net, run->solver,
                 {.tolerance = 1e-6, .maxIterations = 15, .method = SolveMethod::Newton});
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    iterations = s.iterations;
    if (s.outcome != SolveOutcome::Converged || iterations < 1) {
      state.SkipWithError("the Newton solve did not converge");
      break;
    }
    state.SetIterationTime(took.count() / iterations);
  }
  state.counters["newton_iterations"] = iterations;
}
BENCHMARK(NewtonIteration)->UseManualTime()->Unit(benchmark::kMicrosecond);

void ScaleGrid300(benchmark::State& state) {
  const BenchNetwork grid{"Grid300x300", "", 300, 300, true};
  ProcessVorta(state, grid);
}
BENCHMARK(ScaleGrid300)->UseRealTime()->Unit(benchmark::kMillisecond)->Iterations(1);

// An extended-period network: a copy of the network asking for `hours` of simulation and no
// report sections, with a day's demand pattern for a grid (whose demands are steady).
struct SimulationNetwork {
  BenchNetwork network;
  int hours = 24;
};

const std::vector<SimulationNetwork>& SimulationNetworks() {
  static const std::vector<SimulationNetwork> nets = {
      {{"Net3", kSource + "/tests/networks/Net3.inp", 0, 0, false}, 168},
      {{"Grid100x100", "", 100, 100, true}, 24},
  };
  return nets;
}

std::string SimulationPathOf(const SimulationNetwork& s) {
  const std::string path = PathOf(s.network);
  if (path.empty()) return {};
  const std::string copy =
      (Scratch() / ("simulate-" + s.network.name + "-" + std::to_string(s.hours) + "h.inp"))
          .string();
  if (!fs::exists(copy) && Spawn({kSource + "/scripts/time-zero-inp", path, copy, "--hours",
                                  std::to_string(s.hours), "--demand-pattern"}) != 0)
    return {};
  return copy;
}

void SimulateVorta(benchmark::State& state, const SimulationNetwork& s, bool json) {
  const std::string path = SimulationPathOf(s);
  if (path.empty()) return Skip(state, "no network file " + s.network.name);
  std::vector<std::string> command = {Vorta(), "simulate", path};
  if (json) command.push_back("--json");
  for (auto _ : state)
    if (const int status = Spawn(command); status != 0 && status != 3) {
      state.SkipWithError("vorta simulate failed");
      break;
    }
}

void SimulateEpanet(benchmark::State& state, const SimulationNetwork& s) {
  const char* runepanet = std::getenv("VORTA_RUNEPANET");
  if (runepanet == nullptr || *runepanet == '\0')
    return Skip(state, "VORTA_RUNEPANET is not set (see bench/network_bench.cpp)");
  const std::string path = SimulationPathOf(s);
  if (path.empty()) return Skip(state, "no network file " + s.network.name);
  const std::string base = (Scratch() / ("simulate-epanet-" + s.network.name)).string();
  for (auto _ : state)
    if (Spawn({runepanet, path, base + ".rpt", base + ".out"}) != 0) {
      state.SkipWithError("runepanet failed");
      break;
    }
}

// The network benchmarks and their goals, registered from main before the run.
struct Registration {
  Registration() {
    for (const BenchNetwork& n : Networks()) {
      const std::string name = n.name;
      benchmark::RegisterBenchmark(("InProcessVorta/" + name).c_str(), [&n](benchmark::State& s) {
        InProcessVorta(s, n);
      })->Unit(benchmark::kMillisecond);
      benchmark::RegisterBenchmark(("InProcessEpanet/" + name).c_str(), [&n](benchmark::State& s) {
        InProcessEpanet(s, n);
      })->Unit(benchmark::kMillisecond);
      benchmark::RegisterBenchmark(("ProcessVorta/" + name).c_str(), [&n](benchmark::State& s) {
        ProcessVorta(s, n);
      })->Unit(benchmark::kMillisecond);
      benchmark::RegisterBenchmark(("ProcessEpanet/" + name).c_str(), [&n](benchmark::State& s) {
        ProcessEpanet(s, n);
      })->Unit(benchmark::kMillisecond);
      AddBenchGoal({"in-process Solve / EPANET's hydraulic solve, " + name,
                    "InProcessVorta/" + name, "InProcessEpanet/" + name, n.large ? 0.5 : 1.0});
      AddBenchGoal({"whole process, vorta solve " + name + " --json / runepanet",
                    "ProcessVorta/" + name, "ProcessEpanet/" + name, 0.5});
    }
    AddBenchGoal({"an iteration of --method newton on BENCH100 [us]", "NewtonIteration", "", 10});
    AddBenchGoal({"vorta solve of the 300 x 300 grid, --json [us]", "ScaleGrid300", "", 2e6});
    for (const SimulationNetwork& n : SimulationNetworks()) {
      const std::string name = n.network.name;
      benchmark::RegisterBenchmark(("SimulateVorta/" + name).c_str(), [&n](benchmark::State& s) {
        SimulateVorta(s, n, true);
      })->Unit(benchmark::kMillisecond);
      benchmark::RegisterBenchmark(("SimulateSummary/" + name).c_str(), [&n](benchmark::State& s) {
        SimulateVorta(s, n, false);
      })->Unit(benchmark::kMillisecond);
      benchmark::RegisterBenchmark(("SimulateEpanet/" + name).c_str(), [&n](benchmark::State& s) {
        SimulateEpanet(s, n);
      })->Unit(benchmark::kMillisecond);
      const std::string run =
          "whole process, vorta simulate " + name + " (" + std::to_string(n.hours) + " h)";
      AddBenchGoal(
          {run + " --json / runepanet", "SimulateVorta/" + name, "SimulateEpanet/" + name, 0.5});
      AddBenchGoal({run + ", summary / runepanet", "SimulateSummary/" + name,
                    "SimulateEpanet/" + name, 0.5});
    }
  }
};
const Registration kRegistration;

}  // namespace
