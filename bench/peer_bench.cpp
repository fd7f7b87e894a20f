// Whole processes against native EPANET: `vorta solve` on BENCH100.DAT (JSON and the printed
// report) and `vorta solve --method newton` on the 7 x 8 grid GRID78.DAT, beside `runepanet` on
// the same networks exported by `vorta export`. Each process is started directly (posix_spawn,
// output to /dev/null), so no shell's start is counted.
//
// EPANET is not part of VORTA: build runepanet from its public source outside this repository
// and name it in VORTA_RUNEPANET, e.g.
//   git clone https://github.com/OpenWaterAnalytics/EPANET /work/scratch/epanet
//   cmake -S /work/scratch/epanet -B /work/scratch/epanet/build -DCMAKE_BUILD_TYPE=Release
//   cmake --build /work/scratch/epanet/build --target runepanet
//   VORTA_RUNEPANET=/work/scratch/epanet/build/bin/runepanet make bench
// Without it the EPANET runs are skipped and the table shows no ratio against it.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench_processes.h"

namespace {

namespace fs = std::filesystem;

const std::string kModels = std::string(VORTA_SOURCE_DIR) + "/tests/e2e/models/";

// The vorta program beside this benchmark.
std::string Vorta() { return vorta::bench::VortaBeside(); }

// Runs a program with its output to /dev/null; returns its exit status, or -1.
int Spawn(const std::vector<std::string>& args) { return vorta::bench::SpawnQuietly(args); }

// A folder for the exported .inp files and EPANET's report and output files.
const fs::path& Scratch() {
  static const fs::path dir = [] {
    std::string templ = (fs::temp_directory_path() / "vorta-bench-XXXXXX").string();
    if (::mkdtemp(templ.data()) == nullptr) std::abort();
    return fs::path(templ);
  }();
  return dir;
}

// The .inp equivalent of a model, written once by `vorta export`.
std::string Exported(const std::string& model) {
  const std::string inp = (Scratch() / (fs::path(model).stem().string() + ".inp")).string();
  if (!fs::exists(inp) && Spawn({Vorta(), "export", kModels + model, "-o", inp}) != 0) return {};
  return inp;
}

void Process(benchmark::State& state, const std::vector<std::string>& args, int status) {
  for (auto _ : state) {
    if (Spawn(args) != status) {
      state.SkipWithError("the process did not end as expected");
      break;
    }
  }
}

void VortaJson(benchmark::State& state) {
  Process(state, {Vorta(), "solve", kModels + "BENCH100.DAT", "--json"}, 0);
}
BENCHMARK(VortaJson)->Unit(benchmark::kMillisecond);

void VortaReport(benchmark::State& state) {
  Process(state, {Vorta(), "solve", kModels + "BENCH100.DAT"}, 0);
}
BENCHMARK(VortaReport)->Unit(benchmark::kMillisecond);

void VortaNewtonGrid(benchmark::State& state) {
  Process(state, {Vorta(), "solve", kModels + "GRID78.DAT", "--method", "newton", "--json"}, 0);
}
BENCHMARK(VortaNewtonGrid)->Unit(benchmark::kMillisecond);

void Epanet(benchmark::State& state, const std::string& model) {
  const char* runepanet = std::getenv("VORTA_RUNEPANET");
  if (runepanet == nullptr || *runepanet == '\0') {
    state.SkipWithError("VORTA_RUNEPANET is not set (see bench/peer_bench.cpp)");
    for (auto _ : state) break;
    return;
  }
  const std::string inp = Exported(model);
  if (inp.empty()) {
    state.SkipWithError("vorta export failed");
    for (auto _ : state) break;
    return;
  }
  const std::string base = (Scratch() / fs::path(model).stem()).string();
  Process(state, {runepanet, inp, base + ".rpt", base + ".out"}, 0);
}

void EpanetBench(benchmark::State& state) { Epanet(state, "BENCH100.DAT"); }
BENCHMARK(EpanetBench)->Name("Epanet")->Unit(benchmark::kMillisecond);

void EpanetGrid(benchmark::State& state) { Epanet(state, "GRID78.DAT"); }
BENCHMARK(EpanetGrid)->Unit(benchmark::kMillisecond);

}  // namespace
