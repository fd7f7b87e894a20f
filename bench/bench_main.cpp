// Runs every benchmark, then prints the goals as ratios of figures measured in this one run:
// VORTA against native EPANET where VORTA_RUNEPANET names it, and against its own yardsticks.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "bench_goals.h"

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

const BenchGoal kGoals[] = {
    {"whole process, vorta solve BENCH100.DAT --json / runepanet", "VortaJson", "Epanet", 0.35},
    {"compile of 100 items on 57 nodes [us]", "Compile", "", 30},
    {"one iteration / plain dense elimination of 48", "OneIteration", "DenseElimination", 1.0},
    {"printed report / JSON, whole process", "VortaReport", "VortaJson", 1.1},
    {"--method newton on GRID78 / runepanet, whole process", "VortaNewtonGrid", "EpanetGrid", 0.5},
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  RecordingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();

  std::vector<BenchGoal> goals(std::begin(kGoals), std::end(kGoals));
  goals.insert(goals.end(), BenchGoals().begin(), BenchGoals().end());
  std::printf("\n%-64s %12s %10s  %s\n", "goal", "measured", "limit", "");
  for (const BenchGoal& g : goals) {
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
  return 0;
}
