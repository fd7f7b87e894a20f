// The review of an EPANET network: every fault of its data that EPANET would meet or that makes
// its answer doubtful, each naming its element and what to do, all at once; on request also the
// review of its solution at time 0 (network_solution_checks.h).
//
// Use:
//   std::vector<Finding> findings = CheckNetwork(net);                  // the data only
//   std::vector<Finding> findings = CheckNetwork(net, {.solve = true}); // and the solution
// The network is not changed. A finding's item is a link (or a pattern or curve), its node a
// node, by their names in the file.
#pragma once

#include <optional>
#include <vector>

#include "core/check/finding.h"
#include "core/check/network_solution_checks.h"
#include "core/network/network.h"

namespace vorta {

struct NetworkCheckOptions {
  bool solve = false;      // also solve the network (when its data have no error) and review it
  double minPressure = 0;  // psi or m, the file's units
  std::optional<double> maxVelocity;  // ft/s or m/s; default DefaultMaxVelocity
};

// The review of the data alone: errors first, then warnings, then notes, each kind in the order
// found (connectivity, values, patterns and curves, coordinates).
std::vector<Finding> CheckNetworkData(const Network& net);

// The review of the data, and with options.solve of the solution when the data have no error.
std::vector<Finding> CheckNetwork(const Network& net, const NetworkCheckOptions& options = {});

// Errors first, then warnings, then notes, each kind in the order given.
void OrderFindings(std::vector<Finding>& findings);

}  // namespace vorta
