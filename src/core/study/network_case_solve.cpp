/*
 * Runs one case on a reusable workspace: the values are stored in its network in target order, the
 * solver runs, and its termination is turned into a status and message. Control then reaches the
 * restore loop whether the edits were refused or the solve failed, because the next case starts
 * from the same network.
 */
#include "core/study/network_case_solve.h"

namespace vorta {

CaseOutcome SolveNetworkCase(const Network& base, const std::vector<NetworkEditTarget>& targets,
                             const std::vector<std::string>& labels,
                             const std::vector<double>& values,
                             const hydraulics::SolveOptions& options, NetworkCaseWorkspace& ws) {
  CaseOutcome outcome;
  // Counts the edits accepted; after a refusal it is the index of the refused one. With three
  // targets and a refusal at index 1, the solve is skipped and targets 1 and 0 are restored, while
  // target 2 was never touched.
  std::size_t applied = 0;
  for (; applied < targets.size(); ++applied) {
    std::string reason;
    if (!ApplyNetworkEdit(ws.net, targets[applied], values[applied], reason)) {
      outcome.message = labels[applied] + ": " + reason;
      break;
    }
  }
  if (applied == targets.size()) {
    ws.summary = hydraulics::SolveSummary{};
    ws.solution = ws.solver.Solve(ws.net, options, &ws.summary);
    // An invalid network counts as not iterated, whereas a singular one does, although both end as
    // Failed.
    outcome.iterated = ws.summary.termination != hydraulics::Termination::InvalidNetwork;
    outcome.iterations = ws.summary.iterations;
    switch (ws.summary.termination) {
      case hydraulics::Termination::Converged: outcome.status = CaseStatus::Converged; break;
      case hydraulics::Termination::IterationLimit:
      case hydraulics::Termination::Unbalanced:
        outcome.status = CaseStatus::NotConverged;
        outcome.message = ws.summary.status.text.empty() ? "not converged" : ws.summary.status.text;
        break;
      case hydraulics::Termination::Singular:
      case hydraulics::Termination::InvalidNetwork:
        outcome.status = CaseStatus::Failed;
        outcome.message = ws.summary.status.text;
        break;
    }
  }
  // Restored in the reverse order, so that two edits of one element end as loaded.
  for (std::size_t j = applied < targets.size() ? applied + 1 : applied; j-- > 0;)
    RestoreNetworkEdit(ws.net, base, targets[j]);
  return outcome;
}

}  // namespace vorta
