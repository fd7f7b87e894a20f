// The review of a converged solution, from its derived figures: pipes and pumps running below
// the floor flow of their law, pumps beyond their curve or reversed, interior nodes below the
// lowest pressure allowed and pipes above the highest velocity.
#pragma once

#include <vector>

#include "core/check/finding.h"
#include "core/check/model_check.h"
#include "core/results/derived_figures.h"

namespace vorta {

// The floor of a pump's law, as a percentage of its rated flow (PumpFloorFlow).
inline constexpr double PumpFloorPercent = 10;
// The end of the flows a pump curve is given for, as a percentage of the rated flow.
inline constexpr double PumpCurveEndPercent = 150;

// Appends below-floor-flow, pump-off-curve, high-velocity (items in table order) and
// low-pressure (interior nodes in compiled order) findings.
void CheckSolution(const DerivedFigures& figures, const CheckOptions& options,
                   std::vector<Finding>& findings);

}  // namespace vorta
