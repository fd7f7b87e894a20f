// The review of the liquid data: entered at all, and a density and viscosity that some liquid
// could have.
#pragma once

#include <vector>

#include "core/check/finding.h"
#include "core/model/network_model.h"

namespace vorta {

// Physical ranges of a liquid's data. Liquid hydrogen (4.4 lb/ft^3) and mercury (849 lb/ft^3)
// lie well inside the density range; the viscosity range runs from below liquid helium's to
// above that of molten polymers and heavy bitumen.
inline constexpr double LowestDensity = 1;        // lb/ft^3
inline constexpr double HighestDensity = 1000;    // lb/ft^3
inline constexpr double LowestViscosity = 0.001;  // cP
inline constexpr double HighestViscosity = 1e6;   // cP

// Appends no-liquid, or bad-liquid for a density or a viscosity outside its range.
void CheckLiquid(const NetworkModel& model, std::vector<Finding>& findings);

}  // namespace vorta
