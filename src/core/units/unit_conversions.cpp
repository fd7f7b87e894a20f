/*
 * Converts results from US units through one constant table, in which each row ties a unit to its
 * quantity, symbol and factor. Lookups by unit or by typed name scan that table, and FromUs
 * multiplies by the factor found, with an extra step for metres of liquid.
 */
#include "core/units/unit_conversions.h"

#include <array>
#include <cctype>

namespace vorta {
namespace {

// The exact definitions everything below is built from.
constexpr double MetresPerFoot = 0.3048;
constexpr double MillimetresPerInch = 25.4;
// As 1 gpm is this many litres a minute, dividing by 60 gives 0.0630902 L/s, and 60 / 1000 of it
// gives 0.227125 m3/h.
constexpr double LitresPerGallon = 3.785411784;  // 231 in^3
constexpr double KilogramsPerPound = 0.45359237;
constexpr double StandardGravity = 9.80665;  // m/s^2: one pound-force is 0.45359237 x this N
// One psi in kPa: a pound-force on a square inch, 0.45359237 x 9.80665 N / (0.0254 m)^2
// = 6.894757293168361 kPa.
constexpr double KiloPascalsPerPsi = KilogramsPerPound * StandardGravity /
                                     ((MillimetresPerInch / 1000) * (MillimetresPerInch / 1000)) /
                                     1000;

// The factor table: value in the unit of one US unit of its quantity.
constexpr std::array<UnitInfo, 18> Units{{
    {Unit::Gpm, Quantity::Flow, "gpm", 1},
    {Unit::LitrePerSecond, Quantity::Flow, "L/s", LitresPerGallon / 60},
    {Unit::CubicMetrePerHour, Quantity::Flow, "m3/h", LitresPerGallon / 1000 * 60},
    {Unit::LitrePerMinute, Quantity::Flow, "L/min", LitresPerGallon},
    {Unit::Psi, Quantity::Pressure, "psi", 1},
    {Unit::KiloPascal, Quantity::Pressure, "kPa", KiloPascalsPerPsi},
    {Unit::Bar, Quantity::Pressure, "bar", KiloPascalsPerPsi / 100},
    {Unit::MetreOfLiquid, Quantity::Pressure, "m", MetresPerFoot},
    {Unit::Foot, Quantity::Length, "ft", 1},
    {Unit::Metre, Quantity::Length, "m", MetresPerFoot},
    {Unit::Inch, Quantity::Diameter, "in", 1},
    {Unit::Millimetre, Quantity::Diameter, "mm", MillimetresPerInch},
    {Unit::FootPerSecond, Quantity::Velocity, "ft/s", 1},
    {Unit::MetrePerSecond, Quantity::Velocity, "m/s", MetresPerFoot},
    {Unit::PoundPerCubicFoot, Quantity::Density, "lb/ft3", 1},
    {Unit::KilogramPerCubicMetre, Quantity::Density, "kg/m3",
     KilogramsPerPound / (MetresPerFoot * MetresPerFoot * MetresPerFoot)},
    // A centipoise is a millipascal-second by definition.
    {Unit::Centipoise, Quantity::Viscosity, "cP", 1},
    {Unit::MillipascalSecond, Quantity::Viscosity, "mPa.s", 1},
}};

// The casts to unsigned char are needed because std::tolower is undefined for negative values
// other than EOF, which a plain char may hold.
bool SameLetters(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

// The quantity must match as well as the symbol: "m" stands in the table both for a pressure and
// for a length.
std::optional<Unit> NamedOf(std::string_view name, Quantity quantity) {
  for (const UnitInfo& info : Units)
    if (info.quantity == quantity && SameLetters(info.symbol, name)) return info.unit;
  return std::nullopt;
}

}  // namespace

// The reference points into the constant table, so it stays valid for the whole run.
const UnitInfo& InfoOf(Unit unit) {
  for (const UnitInfo& info : Units)
    if (info.unit == unit) return info;
  return Units[0];  // every Unit has its row; not reached
}

Unit UsUnitOf(Quantity quantity) {
  switch (quantity) {
    case Quantity::Flow: return Unit::Gpm;
    case Quantity::Pressure: return Unit::Psi;
    case Quantity::Length: return Unit::Foot;
    case Quantity::Diameter: return Unit::Inch;
    case Quantity::Velocity: return Unit::FootPerSecond;
    case Quantity::Density: return Unit::PoundPerCubicFoot;
    case Quantity::Viscosity: return Unit::Centipoise;
  }
  // Reached only by a value that is none of the enumerators.
  return Unit::Gpm;
}

double FromUs(double value, Unit unit, double psiPerFoot) {
  const UnitInfo& info = InfoOf(unit);
  // Pressure becomes feet of liquid first, then metres: 43.3 psi at 0.433 psi per ft is 100 ft, or
  // 30.48 m. The default psiPerFoot of 0 would divide by zero, so callers must pass the liquid's
  // own figure for this unit.
  if (unit == Unit::MetreOfLiquid) return value / psiPerFoot * info.factor;
  return value * info.factor;
}

std::optional<Unit> FlowUnitNamed(std::string_view name) { return NamedOf(name, Quantity::Flow); }
std::optional<Unit> PressureUnitNamed(std::string_view name) {
  return NamedOf(name, Quantity::Pressure);
}

}  // namespace vorta
