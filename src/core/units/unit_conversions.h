// Unit conversions for results: the model and the solver work in US customary units (gpm, psi,
// ft, in, ft/s, lb/ft3, cP); outputs may ask for SI or mixed units. Every factor is in the one
// table of unit_conversions.cpp, built from the exact definitions of the foot, inch, pound,
// gallon and standard gravity. Input always stays in the model file's US units.
#pragma once

#include <optional>
#include <string_view>

namespace vorta {

// What a figure measures; each has one US unit the engine works in.
enum class Quantity {
  Flow,       // gpm
  Pressure,   // psi (gauge where a pressure is meant, a difference otherwise)
  Length,     // ft: heads of liquid, elevations, lengths
  Diameter,   // in
  Velocity,   // ft/s
  Density,    // lb/ft3
  Viscosity,  // cP
};

enum class Unit {
  // flow
  Gpm,
  LitrePerSecond,
  CubicMetrePerHour,
  LitrePerMinute,
  // pressure; MetreOfLiquid converts through the liquid's weight (psi per ft)
  Psi,
  KiloPascal,
  Bar,
  MetreOfLiquid,
  // length
  Foot,
  Metre,
  // diameter
  Inch,
  Millimetre,
  // velocity
  FootPerSecond,
  MetrePerSecond,
  // density
  PoundPerCubicFoot,
  KilogramPerCubicMetre,
  // viscosity
  Centipoise,
  MillipascalSecond,
};

struct UnitInfo {
  Unit unit;
  Quantity quantity;
  std::string_view symbol;  // as written in headers and in the JSON "units" object
  // Value in this unit of one US unit of its quantity (for MetreOfLiquid: of one ft of liquid,
  // the pressure being first divided by psi per ft).
  double factor;
};

// The row of the factor table for `unit`.
const UnitInfo& InfoOf(Unit unit);

// The US unit the engine works in for a quantity.
Unit UsUnitOf(Quantity quantity);

// Input: a value in the US unit of `unit`'s quantity. Output: the value in `unit`. A pressure
// into MetreOfLiquid needs the liquid's psi per ft (density / 144); other units ignore it.
double FromUs(double value, Unit unit, double psiPerFoot = 0);

// The unit a user names on the command line ("gpm", "L/s", "m3/h", "L/min" for a flow; "psi",
// "kPa", "bar", "m" for a pressure), letter case not minding; nothing for another name.
std::optional<Unit> FlowUnitNamed(std::string_view name);
std::optional<Unit> PressureUnitNamed(std::string_view name);

}  // namespace vorta
