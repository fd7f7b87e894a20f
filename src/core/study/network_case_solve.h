// One case of a study of an EPANET network: the case's values stored into the worker's own copy
// of the network, one solve on the worker's HydraulicSolver (made once for the network's shape,
// so that a case costs numeric factorisations only), then the values put back so that the copy
// is the network as loaded again.
#pragma once

#include <string>
#include <vector>

#include "core/hydraulics/solve.h"
#include "core/network/network.h"
#include "core/network/network_edit.h"
#include "core/study/case_solve.h"

namespace vorta {

struct NetworkCaseWorkspace {
  // The copy of `base` and the ordering of its node system.
  explicit NetworkCaseWorkspace(const Network& base) : net(base), solver(base) {}
  Network net;
  hydraulics::HydraulicSolver solver;
  hydraulics::Solution solution;
  hydraulics::SolveSummary summary;
};

// Solves the case whose values[j] go to targets[j] (labels[j] names it in a message). On return
// `ws.solution` and `ws.summary` hold the case's results and `ws.net` is `base` again.
// The outcome's message says why a case did not converge or was not solved ("P1.diameter: a
// pipe's diameter must be more than 0", the engine's message).
CaseOutcome SolveNetworkCase(const Network& base, const std::vector<NetworkEditTarget>& targets,
                             const std::vector<std::string>& labels,
                             const std::vector<double>& values,
                             const hydraulics::SolveOptions& options, NetworkCaseWorkspace& ws);

}  // namespace vorta
