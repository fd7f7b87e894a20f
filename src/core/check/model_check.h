// The model review: every fault the compile and the solve would meet, each naming its item
// and/or node and saying what to do, all found at once (the compile stops at its first), and
// on request the solution's own review (flows below the friction floor, pumps off their curves,
// low pressures, high velocities).
//
// Use:
//   std::vector<Finding> findings = CheckModel(model);                  // no solve
//   std::vector<Finding> findings = CheckModel(model, {.solve = true}); // compile, solve, review
// The model is not changed: the solve runs on a copy.
#pragma once

#include <vector>

#include "core/check/finding.h"
#include "core/model/network_model.h"
#include "core/solver/run_solve.h"

namespace vorta {

struct CheckOptions {
  bool solve = false;       // also compile and solve a copy and review the solution
  double minPressure = 0;   // psig: a node below it is a low-pressure warning
  double maxVelocity = 10;  // ft/s: a pipe above it is a high-velocity warning
  double tolerance = 0.1;   // gpm, the solve's stop rule, as vorta solve
  long maxIterations = 1000;
  SolveMethod method = SolveMethod::Linear;  // how the solve iterates
};

// Input: a model as it stands (loaded or entered; compiled or not). Output: the findings,
// errors first, then warnings, then notes, each kind in the order found.
std::vector<Finding> CheckModel(const NetworkModel& model, const CheckOptions& options = {});

}  // namespace vorta
