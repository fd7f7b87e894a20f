// The type-dependent data of an equipment record by name. A record keeps five numbers D1..D5
// whose meaning depends on its type (the model file stores them so); the engine reads and writes
// them through these accessors, so that a formula says "PipeDiameter(pipe)" instead of "D1".
#pragma once

#include "core/model/network_model.h"

namespace vorta {

// Pipe: inside diameter [in], length [equivalent straight ft], roughness ratio eps / d [ft/in]
// (absolute roughness [ft] over the diameter [in]). The solve overwrites D4 and D5 with two
// constants it derives from the pipe and the liquid: the friction scale d^5 / (0.000286 L rho)
// and the flow at Reynolds number 5000 [gpm].
inline double PipeDiameter(const Equipment& e) { return e.D1; }
inline double PipeLength(const Equipment& e) { return e.D2; }
inline double PipeRoughnessRatio(const Equipment& e) { return e.D3; }
inline double PipeFrictionScale(const Equipment& e) { return e.D4; }
inline double PipeFloorFlow(const Equipment& e) { return e.D5; }
inline double& PipeFrictionScale(Equipment& e) { return e.D4; }
inline double& PipeFloorFlow(Equipment& e) { return e.D5; }

// Valve: flow coefficient Cv [gpm at 1 psi of water].
inline double ValveCv(const Equipment& e) { return e.D1; }

// Pump: the curve's pressures [psia] at 0 (block), 50, 100 and 150 % of the rated flow, and the
// rated flow [gpm].
inline double PumpBlockPressure(const Equipment& e) { return e.D1; }
inline double PumpPressureAtHalfFlow(const Equipment& e) { return e.D2; }
inline double PumpPressureAtRatedFlow(const Equipment& e) { return e.D3; }
inline double PumpPressureAtOneAndHalfFlow(const Equipment& e) { return e.D4; }
inline double PumpRatedFlow(const Equipment& e) { return e.D5; }

// Inlet/outlet: the boundary pressure [psig].
inline double BoundaryPressure(const Equipment& e) { return e.D1; }

}  // namespace vorta
