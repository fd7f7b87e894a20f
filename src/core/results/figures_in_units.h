// Derived figures re-expressed in the units an output asks for. The engine's figures are in US
// units (derived_figures.h); this gives the same figures with every number converted by the
// factors of core/units, flags and names unchanged.
#pragma once

#include "core/results/derived_figures.h"
#include "core/units/output_units.h"

namespace vorta {

// Input: figures in US units (their psi per ft serves pressures in m of liquid). Output: the
// same figures in `units`. Pressures and pressure differences go into units.pressure, heads of
// liquid, elevations and lengths into units.length, per-1000 figures per 1000 of units.length
// (a head loss per 1000 ft of pipe is a ratio and keeps its value), psi per ft into
// units.pressure per units.length.
DerivedFigures FiguresInUnits(const DerivedFigures& us, const OutputUnits& units);

}  // namespace vorta
