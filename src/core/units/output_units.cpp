/*
 * Supplies ready-made US and SI unit sets and the gauge pressure symbol; the US set is just the
 * defaults of OutputUnits.
 */
#include "core/units/output_units.h"

namespace vorta {

OutputUnits UsUnits() { return OutputUnits{}; }

OutputUnits SiUnits() {
  // Positional, so the order must follow the members of OutputUnits.
  return OutputUnits{Unit::LitrePerSecond,   Unit::KiloPascal,     Unit::Metre,
                     Unit::Millimetre,       Unit::MetrePerSecond, Unit::KilogramPerCubicMetre,
                     Unit::MillipascalSecond};
}

std::string GaugeSymbol(Unit pressure) {
  if (pressure == Unit::Psi) return "psig";
  return std::string(InfoOf(pressure).symbol);
}

}  // namespace vorta
