// The goals `make bench` prints after its run: each the ratio of two benchmarks' least times
// per iteration (`against` set) or an absolute limit in microseconds (`against` empty).
// Benchmark files add their goals while they register (static initialisation); bench_main
// prints them in the order added, after its own.
#pragma once

#include <string>
#include <vector>

struct BenchGoal {
  std::string what;
  std::string measured;
  std::string against;
  double limit = 0;
};

inline std::vector<BenchGoal>& BenchGoals() {
  static std::vector<BenchGoal> goals;
  return goals;
}

inline void AddBenchGoal(BenchGoal goal) { BenchGoals().push_back(std::move(goal)); }
