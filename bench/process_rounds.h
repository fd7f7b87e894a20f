// Whole processes measured side by side: rounds in which every command runs once, the order
// rotated from round to round (the first command of a rotation runs slow), so that the ratios
// of one run compare processes that met the same machine.
#pragma once

#include <map>
#include <string>

namespace vorta::bench {

struct ProcessFigure {
  double bestSeconds = 0;    // the least wall-clock time of a run over the rounds
  double medianSeconds = 0;  // the median over the rounds
  long pageFaults = 0;       // minor and major faults of a run (the least over the rounds)
};

// By name: "vorta json" (vorta solve BENCH100.DAT --json), "vorta report" (the printed report),
// "runepanet" (BENCH100 exported, when VORTA_RUNEPANET names it). Empty when a run failed.
std::map<std::string, ProcessFigure> MeasureProcessRounds(int rounds);

}  // namespace vorta::bench
