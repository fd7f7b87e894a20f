// The engine works in EPANET's internal units whatever the file's: length and head ft, diameter
// ft, flow ft^3/s, pressure as head ft. These are the factors from a file's units to those, as
// EPANET's initunits() sets them (types.h for the constants), and back to VORTA's reporting units.
#pragma once

#include "core/hydraulics/unit_constants.h"
#include "core/network/network.h"

namespace vorta::hydraulics {

// Divide a file's value by its factor to get the engine's.
struct UnitFactors {
  double flow = 1;             // flow units per ft^3/s
  double length = 1;           // ft or m per ft (elevation, head, length)
  double diameter = 1;         // in or mm per ft
  double pressure = 1;         // psi or m per ft of head (PRV/PSV/PBV settings, PDA pressures)
  double power = 1;            // hp or kW per hp
  double emitterPressure = 1;  // psi or m per ft, for emitter coefficients
};

// The factors of a network's units: Options::flowUnits picks the system (US customary or SI)
// and the flow unit; pressures are psi in US files and metres in SI files.
UnitFactors FactorsOf(const Options& options);

// The flow units' factor alone.
double FlowFactor(FlowUnits units);

}  // namespace vorta::hydraulics
