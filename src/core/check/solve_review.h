// The review of a model's solve: a copy of the model is compiled and solved as `vorta solve`
// solves it, and what the run ends with becomes findings: the nodes still out of balance when
// it does not converge, the node or item of a singular system or a failed calculation, and
// for a converged solution the review of its figures (solution_checks.h).
#pragma once

#include <vector>

#include "core/check/finding.h"
#include "core/check/model_check.h"
#include "core/model/network_model.h"

namespace vorta {

// How many of the nodes of largest imbalance a run that does not converge names.
inline constexpr int NotConvergedNodes = 5;

// Input: a model as loaded (compiled or not), the solve's stop rule. Output: the number of
// iterations in which Newton's method (--method newton) converges on a copy of it, or 0 when it
// does not converge within `maxIterations` or the model cannot be solved.
long NewtonIterationsToConverge(const NetworkModel& model, double tolerance, long maxIterations);

// Input: a model the review found no error in. Output: the solve's findings appended.
void ReviewSolve(const NetworkModel& model, const CheckOptions& options,
                 std::vector<Finding>& findings);

}  // namespace vorta
