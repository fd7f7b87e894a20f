// The units an output is written in, one per quantity: US customary (the engine's own), SI, or a
// mix such as flow in L/s with pressure in m of liquid.
#pragma once

#include <string>

#include "core/units/unit_conversions.h"

namespace vorta {

struct OutputUnits {
  Unit flow = Unit::Gpm;
  Unit pressure = Unit::Psi;
  Unit length = Unit::Foot;
  Unit diameter = Unit::Inch;
  Unit velocity = Unit::FootPerSecond;
  Unit density = Unit::PoundPerCubicFoot;
  Unit viscosity = Unit::Centipoise;
  bool operator==(const OutputUnits&) const = default;
};

// gpm, psi, ft, in, ft/s, lb/ft3, cP.
OutputUnits UsUnits();
// L/s, kPa, m, mm, m/s, kg/m3, mPa.s.
OutputUnits SiUnits();

// The symbol of a gauge pressure in `unit`: "psig" for psi, the unit's own symbol otherwise (kPa,
// bar and m of liquid are gauge too where a pressure is meant).
std::string GaugeSymbol(Unit pressure);

}  // namespace vorta
