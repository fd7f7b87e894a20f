// --units, --flow-unit and --pressure-unit: what each combination asks for, what is refused, and
// the units of vorta solve's messages.
#include "batch/common/unit_options.h"

#include <gtest/gtest.h>

#include <sstream>

#include "batch/common/batch_commands.h"

namespace vorta {
namespace {

// Checks how the three unit options combine, first in ResolveUnits alone and then through
// RunSolveCommand. Each row of the table gives the option texts, then either the units expected or
// the refusal expected, and one loop runs them all. The later tests share the options made by Loop
// and look at where the choice shows: in the error text, in the message of a solve that does not
// converge, and at the head of the JSON document.
struct UnitsCase {
  const char* units;
  const char* flow;
  const char* pressure;
  // True as soon as an accepted option is given, even when "us" leaves the units at their
  // defaults.
  bool asked;
  Unit flowUnit, pressureUnit, lengthUnit;
  const char* refusal;  // "" when accepted
};

// The general option sets all three units, and the flow and pressure options then replace their
// own. Length has no option of its own: "L/s" with "m" but without "si" still leaves it in feet.
// In the refused rows the units are only fillers, as the loop does not compare them.
const UnitsCase kCases[] = {
    {"", "", "", false, Unit::Gpm, Unit::Psi, Unit::Foot, ""},
    {"us", "", "", true, Unit::Gpm, Unit::Psi, Unit::Foot, ""},
    {"si", "", "", true, Unit::LitrePerSecond, Unit::KiloPascal, Unit::Metre, ""},
    {"SI", "", "", true, Unit::LitrePerSecond, Unit::KiloPascal, Unit::Metre, ""},
    {"si", "", "m", true, Unit::LitrePerSecond, Unit::MetreOfLiquid, Unit::Metre, ""},
    {"", "L/s", "m", true, Unit::LitrePerSecond, Unit::MetreOfLiquid, Unit::Foot, ""},
    {"si", "gpm", "bar", true, Unit::Gpm, Unit::Bar, Unit::Metre, ""},
    {"", "L/min", "", true, Unit::LitrePerMinute, Unit::Psi, Unit::Foot, ""},
    {"us", "m3/h", "kPa", true, Unit::CubicMetrePerHour, Unit::KiloPascal, Unit::Foot, ""},
    {"metric", "", "", false, Unit::Gpm, Unit::Psi, Unit::Foot, "--units must be us or si"},
    {"", "cfs", "", false, Unit::Gpm, Unit::Psi, Unit::Foot,
     "--flow-unit must be one of gpm, L/s, m3/h, L/min"},
    {"", "", "atm", false, Unit::Gpm, Unit::Psi, Unit::Foot,
     "--pressure-unit must be one of psi, kPa, bar, m"},
    {"", "", "ft", false, Unit::Gpm, Unit::Psi, Unit::Foot,
     "--pressure-unit must be one of psi, kPa, bar, m"},
};

TEST(UnitOptions, ResolvesEachCombination) {
  for (const UnitsCase& c : kCases) {
    BatchOptions o;
    o.units = c.units;
    o.flowUnit = c.flow;
    o.pressureUnit = c.pressure;
    UnitChoice choice;
    const std::optional<std::string> refusal = ResolveUnits(o, choice);
    const std::string what = std::string(c.units) + "/" + c.flow + "/" + c.pressure;
    // Tests the first character, so an empty text means the row must be accepted.
    if (*c.refusal) {
      EXPECT_EQ(refusal, std::optional<std::string>(c.refusal)) << what;
      continue;
    }
    // The refusal is read only if the assertion fails, which is just when it holds a value.
    ASSERT_FALSE(refusal) << what << ": " << *refusal;
    EXPECT_EQ(choice.asked, c.asked) << what;
    EXPECT_EQ(choice.units.flow, c.flowUnit) << what;
    EXPECT_EQ(choice.units.pressure, c.pressureUnit) << what;
    EXPECT_EQ(choice.units.length, c.lengthUnit) << what;
  }
}

BatchOptions Loop() {
  BatchOptions o;
  o.model = std::string(VORTA_SOURCE_DIR) + "/tests/e2e/models/LOOP.DAT";
  return o;
}

TEST(UnitOptions, ARefusedUnitIsAUsageError) {
  BatchOptions o = Loop();
  o.flowUnit = "cfs";
  o.json = true;
  std::ostringstream out, err;
  EXPECT_EQ(RunSolveCommand(o, out, err), 2);
  EXPECT_EQ(err.str(), "vorta: --flow-unit must be one of gpm, L/s, m3/h, L/min\n");
  EXPECT_EQ(out.str(), "{\"error\": \"--flow-unit must be one of gpm, L/s, m3/h, L/min\"}\n");
}

TEST(UnitOptions, TheNotConvergedMessageGivesTheFlowInTheUnitAsked) {
  BatchOptions o = Loop();
  // One iteration is too few for LOOP.DAT, which forces the message wanted here.
  o.maxIterations = 1;
  std::ostringstream out, err;
  ASSERT_EQ(RunSolveCommand(o, out, err), 3);
  EXPECT_NE(err.str().find(" GPM at Node "), std::string::npos) << err.str();
  // Only the flow unit changes between the two runs, so any difference in the printed report would
  // come from it.
  o.flowUnit = "L/s";
  std::ostringstream siOut, siErr;
  ASSERT_EQ(RunSolveCommand(o, siOut, siErr), 3);
  EXPECT_NE(siErr.str().find(" L/s at Node "), std::string::npos) << siErr.str();
  EXPECT_EQ(siOut.str(), out.str());  // the printed report stays in US units
}

TEST(UnitOptions, JsonWithoutUnitOptionsIsTheFirstSchema) {
  BatchOptions o = Loop();
  o.json = true;
  std::ostringstream out, err;
  ASSERT_EQ(RunSolveCommand(o, out, err), 0);
  EXPECT_EQ(out.str().find("\"schema\""), std::string::npos);
  // rfind with position 0 can match only at the start, so this is a test of the prefix.
  EXPECT_EQ(out.str().rfind("{\n  \"converged\": true,\n", 0), 0u);
  // The units are the same as before, but naming them is enough to add the schema number and the
  // list of units.
  o.units = "us";
  std::ostringstream us, usErr;
  ASSERT_EQ(RunSolveCommand(o, us, usErr), 0);
  EXPECT_EQ(us.str().rfind("{\n  \"schema\": 2,\n  \"units\": {\"flow\": \"gpm\", \"pressure\": "
                           "\"psi\", \"length\": \"ft\", \"diameter\": \"in\", \"velocity\": "
                           "\"ft/s\", \"density\": \"lb/ft3\", \"viscosity\": \"cP\"},\n",
                           0),
            0u)
      << us.str().substr(0, 300);
}

}  // namespace
}  // namespace vorta
