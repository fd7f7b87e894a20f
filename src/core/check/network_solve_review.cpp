// CheckNetwork: the data review, then (on request, for data without an error) one solve of the
// network by the engine and the review of its solution.
#include "core/check/network_check.h"
#include "core/hydraulics/solve.h"

namespace vorta {

std::vector<Finding> CheckNetwork(const Network& net, const NetworkCheckOptions& options) {
  std::vector<Finding> findings = CheckNetworkData(net);
  if (!options.solve || CountFindings(findings, Severity::Error) > 0) return findings;
  hydraulics::SolveSummary summary;
  const hydraulics::Solution solution = hydraulics::Solve(net, {}, &summary);
  const NetworkLimits limits{.minPressure = options.minPressure,
                             .maxVelocity = options.maxVelocity.value_or(DefaultMaxVelocity(net))};
  CheckNetworkSolution(net, solution, summary, limits, findings);
  OrderFindings(findings);
  return findings;
}

}  // namespace vorta
