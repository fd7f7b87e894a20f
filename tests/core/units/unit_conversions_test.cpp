// Every unit conversion against its exact factor, and the unit names of the command line.
#include "core/units/unit_conversions.h"

#include <gtest/gtest.h>

#include <cmath>

#include "core/units/output_units.h"

namespace vorta {
namespace {

// Checks the unit conversions against factors stated here from the definitions, then the choice of
// unit sets and the lookup of units by name. Each FactorCase is one row of kFactors, which the
// parameterised UnitFactor test runs through InfoOf and FromUs. A second set of figures, worked by
// hand to fewer digits, guards against a mistake shared by both tables. Pressure in metres of
// liquid is tested apart from them, because its conversion also needs the weight of the liquid.
struct FactorCase {
  Unit unit;
  Quantity quantity;
  const char* symbol;
  double exact;  // value in `unit` of one US unit, from the definitions
};

// 1 ft = 0.3048 m, 1 in = 25.4 mm, 1 US gal = 3.785411784 L, 1 lb = 0.45359237 kg, 1 psi =
// 0.45359237 x 9.80665 N on 0.0254^2 m^2 = 6.894757293168361 kPa (6.894757293168 in the
// 13 digits tables give), 1 cP = 1 mPa.s.
const FactorCase kFactors[] = {
    {Unit::Gpm, Quantity::Flow, "gpm", 1},
    {Unit::LitrePerSecond, Quantity::Flow, "L/s", 3.785411784 / 60},
    {Unit::CubicMetrePerHour, Quantity::Flow, "m3/h", 0.22712470704},
    {Unit::LitrePerMinute, Quantity::Flow, "L/min", 3.785411784},
    {Unit::Psi, Quantity::Pressure, "psi", 1},
    {Unit::KiloPascal, Quantity::Pressure, "kPa", 6.894757293168361},
    {Unit::Bar, Quantity::Pressure, "bar", 0.06894757293168361},
    {Unit::Foot, Quantity::Length, "ft", 1},
    {Unit::Metre, Quantity::Length, "m", 0.3048},
    {Unit::Inch, Quantity::Diameter, "in", 1},
    {Unit::Millimetre, Quantity::Diameter, "mm", 25.4},
    {Unit::FootPerSecond, Quantity::Velocity, "ft/s", 1},
    {Unit::MetrePerSecond, Quantity::Velocity, "m/s", 0.3048},
    {Unit::PoundPerCubicFoot, Quantity::Density, "lb/ft3", 1},
    // 0.45359237 / 0.3048^3 = 0.45359237 / 0.028316846592
    {Unit::KilogramPerCubicMetre, Quantity::Density, "kg/m3", 16.018463373960138},
    {Unit::Centipoise, Quantity::Viscosity, "cP", 1},
    {Unit::MillipascalSecond, Quantity::Viscosity, "mPa.s", 1},
};

// Carries no state of its own; it only hands one row to each run of the test.
class UnitFactor : public ::testing::TestWithParam<FactorCase> {};

TEST_P(UnitFactor, ConvertsByItsExactFactor) {
  const FactorCase& c = GetParam();
  const UnitInfo& info = InfoOf(c.unit);
  EXPECT_EQ(info.quantity, c.quantity);
  EXPECT_EQ(info.symbol, c.symbol);
  // A relative error of 1e-15 is a few units in the last place of a double, so a factor rounded to
  // fewer digits fails.
  EXPECT_NEAR(info.factor, c.exact, 1e-15 * c.exact);
  // The tolerance takes the magnitude because -2.5 would otherwise make it negative. For 0 it is
  // itself 0, so the result must be exactly 0.
  for (double us : {1.0, -2.5, 0.0, 1234.5678})
    EXPECT_NEAR(FromUs(us, c.unit), us * c.exact, 1e-15 * std::fabs(us * c.exact)) << us;
}

// Figures of the published definitions worked by hand, not through the factor table.
TEST(UnitConversions, PublishedFiguresComeOut) {
  struct Case {
    double us;
    Unit unit;
    double expected;
    const char* why;
  } cases[] = {
      {100, Unit::LitrePerSecond, 6.30901964, "100 US gal of 3.785411784 L a minute"},
      {100, Unit::CubicMetrePerHour, 22.712470704, "378.5411784 L x 60 a hour"},
      {10, Unit::KiloPascal, 68.94757293168361, "10 psi, NIST SP 811: 6.894757 kPa each"},
      {14.5037738, Unit::Bar, 1.0, "one bar is 14.5037738 psi"},
      {1000, Unit::Metre, 304.8, "the international foot"},
      {6, Unit::Millimetre, 152.4, "a 6 in pipe"},
      {62.37, Unit::KilogramPerCubicMetre, 999.07, "water at 60 F, 62.37 lb/ft3 = 999.07 kg/m3"},
      {10, Unit::MetrePerSecond, 3.048, "10 ft/s"},
  };
  // The looser tolerance suits figures rounded by hand: 62.37 x 16.018463 = 999.0716 against
  // 999.07 is off by 0.0016, where about 0.005 is allowed.
  for (const Case& c : cases)
    EXPECT_NEAR(FromUs(c.us, c.unit), c.expected, 5e-6 * c.expected) << c.why;
}

// Makes one test of each row, so a unit added to kFactors is tested without further code.
INSTANTIATE_TEST_SUITE_P(Table, UnitFactor, ::testing::ValuesIn(kFactors));

TEST(UnitConversions, PsiIsAPoundForceOnASquareInch) {
  // A pound-force is 0.45359237 x 9.80665 = 4.448222 N; on 0.00064516 m2 that is 6894.757 Pa, and
  // the division by 1000 gives kPa.
  EXPECT_DOUBLE_EQ(InfoOf(Unit::KiloPascal).factor,
                   0.45359237 * 9.80665 / (0.0254 * 0.0254) / 1000);
  EXPECT_DOUBLE_EQ(InfoOf(Unit::Bar).factor * 100, InfoOf(Unit::KiloPascal).factor);
  // The reference has 13 digits, so the tolerance is wider than the one for the full factor.
  EXPECT_NEAR(InfoOf(Unit::KiloPascal).factor, 6.894757293168, 1e-13 * 6.894757293168);
}

TEST(UnitConversions, PressureInMetresOfLiquidGoesThroughItsWeight) {
  // Water of 62.4 lb/ft3: 0.43333 psi per ft, so 13 psi is 30 ft = 9.144 m of it.
  const double psiPerFoot = 62.4 / 144;
  // The third argument is the pressure of one foot of liquid: 62.4 lb resting on a square foot of
  // 144 square inches.
  EXPECT_NEAR(FromUs(13, Unit::MetreOfLiquid, psiPerFoot), 9.144, 1e-12);
  EXPECT_EQ(InfoOf(Unit::MetreOfLiquid).quantity, Quantity::Pressure);
}

TEST(UnitConversions, UsUnitsAreTheEnginesOwn) {
  // US units must have a factor of exactly 1, which is why the loop compares without a tolerance:
  // any other value would alter figures that need no conversion.
  const OutputUnits us = UsUnits();
  for (Quantity q : {Quantity::Flow, Quantity::Pressure, Quantity::Length, Quantity::Diameter,
                     Quantity::Velocity, Quantity::Density, Quantity::Viscosity})
    EXPECT_EQ(InfoOf(UsUnitOf(q)).factor, 1);
  EXPECT_EQ(us.flow, Unit::Gpm);
  EXPECT_EQ(us.pressure, Unit::Psi);
  const OutputUnits si = SiUnits();
  EXPECT_EQ(si.flow, Unit::LitrePerSecond);
  EXPECT_EQ(si.pressure, Unit::KiloPascal);
  EXPECT_EQ(si.length, Unit::Metre);
  EXPECT_EQ(si.diameter, Unit::Millimetre);
  EXPECT_EQ(si.velocity, Unit::MetrePerSecond);
  EXPECT_EQ(si.density, Unit::KilogramPerCubicMetre);
  EXPECT_EQ(si.viscosity, Unit::MillipascalSecond);
  // Only the psi symbol gains a g for gauge pressure here; kPa keeps its plain symbol.
  EXPECT_EQ(GaugeSymbol(Unit::Psi), "psig");
  EXPECT_EQ(GaugeSymbol(Unit::KiloPascal), "kPa");
}

// Holds what each of the two lookups must return for a name; an empty optional means that the
// lookup does not know it.
struct NameCase {
  const char* name;
  std::optional<Unit> flow, pressure;
};

// Letter case is ignored, but a trailing blank is not trimmed. As a name, m means metres of liquid
// and so a pressure, while ft belongs to neither lookup.
const NameCase kNames[] = {
    {"gpm", Unit::Gpm, std::nullopt},
    {"GPM", Unit::Gpm, std::nullopt},
    {"L/s", Unit::LitrePerSecond, std::nullopt},
    {"l/s", Unit::LitrePerSecond, std::nullopt},
    {"m3/h", Unit::CubicMetrePerHour, std::nullopt},
    {"L/min", Unit::LitrePerMinute, std::nullopt},
    {"psi", std::nullopt, Unit::Psi},
    {"kPa", std::nullopt, Unit::KiloPascal},
    {"KPA", std::nullopt, Unit::KiloPascal},
    {"bar", std::nullopt, Unit::Bar},
    {"m", std::nullopt, Unit::MetreOfLiquid},
    {"ft", std::nullopt, std::nullopt},
    {"", std::nullopt, std::nullopt},
    {"L/s ", std::nullopt, std::nullopt},
};

TEST(UnitConversions, NamesOfTheCommandLine) {
  for (const NameCase& c : kNames) {
    // Each name goes through both lookups, so a flow unit accepted as a pressure would fail too.
    EXPECT_EQ(FlowUnitNamed(c.name), c.flow) << c.name;
    EXPECT_EQ(PressureUnitNamed(c.name), c.pressure) << c.name;
  }
}

}  // namespace
}  // namespace vorta
