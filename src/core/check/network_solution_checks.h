// The review of an EPANET network's solution at time 0: how the run ended (not converged,
// singular, refused), and in a converged solution every junction below zero or below the lowest
// pressure allowed, every pipe faster than allowed, every pump that cannot deliver its head,
// every valve that cannot hold its setting and every check valve shut against reverse flow.
// Limits and figures are in the file's units (psi or m of water, ft/s or m/s).
#pragma once

#include <vector>

#include "core/check/finding.h"
#include "core/hydraulics/solve.h"
#include "core/network/network.h"

namespace vorta {

struct NetworkLimits {
  double minPressure = 0;   // psi or m: a junction below it (and not below 0) is low-pressure
  double maxVelocity = 10;  // ft/s or m/s: a pipe above it is high-velocity
};

// The default velocity limit in the network's units: 10 ft/s, or 3 m/s.
double DefaultMaxVelocity(const Network& net);

// Appends, for a run that did not converge, not-converged (at the worst node), singular (at its
// node) or not-solved (the engine's message); for a converged one negative-pressure and
// low-pressure (junctions in node order), then high-velocity, pump-cannot-deliver,
// valve-cannot-deliver and check-valve-closed (links in link order).
void CheckNetworkSolution(const Network& net, const hydraulics::Solution& solution,
                          const hydraulics::SolveSummary& summary, const NetworkLimits& limits,
                          std::vector<Finding>& findings);

}  // namespace vorta
