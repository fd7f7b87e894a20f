// Runs every benchmark, then prints the goals as ratios of figures measured in this one run:
// VORTA against native EPANET where VORTA_RUNEPANET names it, and against its own yardsticks.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "bench_goals.h"
#include "platform/process_memory.h"
#include "process_rounds.h"

namespace {

// The console report, remembering each benchmark's real time per iteration [s]: the least over
// the repetitions (--benchmark_repetitions), the one least disturbed by other work on the machine.
class RecordingReporter : public benchmark::ConsoleReporter {
 public:
  bool ReportContext(const Context& context) override {
    return benchmark::ConsoleReporter::ReportContext(context);
  }
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs)
      if (!run.error_occurred && run.iterations > 0 && run.run_type == Run::RT_Iteration) {
        const double t = run.real_accumulated_time / static_cast<double>(run.iterations);
        const auto [it, added] = seconds.try_emplace(run.run_name.function_name, t);
        if (!added && t < it->second) it->second = t;
      }
    benchmark::ConsoleReporter::ReportRuns(runs);
  }
  std::map<std::string, double> seconds;
};

struct Goal {
  const char* what;
  const char* measured;
  const char* against;  // nullptr: an absolute limit in microseconds
  double limit;
};

// "rounds:" names a figure of the alternated process rounds (process_rounds.h), the least time.
const Goal kGoals[] = {
    {"whole process, vorta solve BENCH100.DAT --json / runepanet", "rounds:vorta json",
     "rounds:runepanet", 0.35},
    {"compile of 100 items on 57 nodes [us]", "Compile", nullptr, 30},
    {"one iteration / plain dense elimination of 48", "OneIteration", "DenseElimination", 1.0},
    {"printed report / JSON, whole process", "rounds:vorta report", "rounds:vorta json", 1.1},
    {"--method newton on GRID78 / runepanet, whole process", "VortaNewtonGrid", "EpanetGrid", 0.5},
    // 500 and 20 cases/s on one thread.
    {"100 sweep cases, 100 junctions, 1 thread [us]", "NetworkSweepNet3Size", nullptr, 200'000},
    {"100 sweep cases, 10,000 junctions, 1 thread [us]", "NetworkSweep10000", nullptr, 5'000'000},
    {"map of 12,500 junctions, SVG written [us]", "NetworkMap12500", nullptr, 1'000'000},
};

}  // namespace

int main(int argc, char** argv) {
  // The allocator as the program sets it, for VORTA's and EPANET's in-process sides alike.
  vorta::KeepFreedMemory();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  RecordingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();

  // The whole processes, alternated: VORTA_BENCH_ROUNDS rounds (default 400) of one run each.
  const char* roundsText = std::getenv("VORTA_BENCH_ROUNDS");
  const int rounds = roundsText && std::atoi(roundsText) > 0 ? std::atoi(roundsText) : 400;
  const auto processes = vorta::bench::MeasureProcessRounds(rounds);
  std::printf("\n%d rounds, the order of the processes rotated each round:\n", rounds);
  std::printf("%-14s %10s %10s %12s\n", "process", "least ms", "median ms", "page faults");
  for (const auto& [name, f] : processes) {
    std::printf("%-14s %10.3f %10.3f %12ld\n", name.c_str(), f.bestSeconds * 1e3,
                f.medianSeconds * 1e3, f.pageFaults);
    reporter.seconds["rounds:" + name] = f.bestSeconds;
  }

  std::printf("\n%-56s %10s %8s  %s\n", "goal", "measured", "limit", "");
  for (const Goal& g : kGoals) {
    const auto m = reporter.seconds.find(g.measured);
    const auto a = g.against ? reporter.seconds.find(g.against) : reporter.seconds.end();
    if (m == reporter.seconds.end() || (g.against && a == reporter.seconds.end())) {
      std::printf("%-56s %10s %8.2f  not measured\n", g.what, "-", g.limit);
      continue;
    }
    const double value = g.against ? m->second / a->second : m->second * 1e6;
    std::printf("%-56s %10.3f %8.2f  %s\n", g.what, value, g.limit,
                value <= g.limit ? "met" : "NOT MET");
  }
  // The goals the benchmark files added (bench_goals.h), wider for their longer names.
  std::printf("\n%-64s %12s %10s  %s\n", "goal", "measured", "limit", "");
  for (const BenchGoal& g : BenchGoals()) {
    const bool ratio = !g.against.empty();
    const auto m = reporter.seconds.find(g.measured);
    const auto a = ratio ? reporter.seconds.find(g.against) : reporter.seconds.end();
    if (m == reporter.seconds.end() || (ratio && a == reporter.seconds.end())) {
      std::printf("%-64s %12s %10.2f  not measured\n", g.what.c_str(), "-", g.limit);
      continue;
    }
    const double value = ratio ? m->second / a->second : m->second * 1e6;
    std::printf("%-64s %12.3f %10.2f  %s\n", g.what.c_str(), value, g.limit,
                value <= g.limit ? "met" : "NOT MET");
  }
  if (const auto json = processes.find("vorta json"); json != processes.end()) {
    const long faults = json->second.pageFaults;
    std::printf("%-56s %10ld %8d  %s\n", "page faults of vorta solve BENCH100.DAT --json", faults,
                80, faults <= 80 ? "met" : "NOT MET");
  }
  return 0;
}
