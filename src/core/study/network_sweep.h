// A sweep of an EPANET network: many cases solved concurrently (core/study/sweep_run.h), each
// worker with its own copy of the network and its own HydraulicSolver, so that the ordering and
// symbolic analysis of the node system are done once per worker and every case pays for the
// numeric factorisations of its trials only. Rows come in case order, the same bytes for any
// number of threads.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "core/hydraulics/solve.h"
#include "core/network/network.h"
#include "core/network/network_edit.h"
#include "core/study/network_case_figures.h"
#include "core/study/sweep_run.h"

namespace vorta {

struct NetworkSweepPlan {
  const Network* base = nullptr;           // the network as loaded (and as --set left it)
  std::vector<NetworkEditTarget> targets;  // where each case value goes
  std::vector<std::string> labels;         // the WHERE of each target, as given
  std::vector<NetworkFigure> figures;      // what each row reports after the values
  hydraulics::SolveOptions solve;
  int threads = 1;
};

// The header line: each WHERE with its unit in the file's units, then each figure's heading.
std::string NetworkSweepHeading(const NetworkSweepPlan& plan);

// Solves every case of `source`; `row` and `done` as for RunSweep.
SweepCounts RunNetworkSweep(const NetworkSweepPlan& plan, CaseSource& source,
                            const std::function<bool(const std::string&)>& row,
                            const std::function<void(long)>& done = {});

}  // namespace vorta
