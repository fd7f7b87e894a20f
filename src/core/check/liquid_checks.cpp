/*
 * Judges the model's density and viscosity against fixed physical bounds and appends an error for
 * each one outside them. A liquid that was never entered gives a single error and ends the call,
 * so whatever the two fields then hold is not judged. Otherwise the two tests are independent, and
 * one call can add two findings with the same code.
 */
#include "core/check/liquid_checks.h"

#include <cmath>
#include <string>

#include "core/check/figure_text.h"

namespace vorta {
namespace {

// Both bounds are included, so a density of exactly 1 or 1000 passes; NaN and infinities fail.
bool InRange(double value, double low, double high) {
  return std::isfinite(value) && value >= low && value <= high;
}

}  // namespace

void CheckLiquid(const NetworkModel& m, std::vector<Finding>& out) {
  if (m.LiquidEntered == 0) {
    out.push_back(ModelFinding(Severity::Error, "no-liquid",
                               "the liquid data were never entered; enter the liquid's name, "
                               "density and viscosity on the liquid screen"));
    return;
  }
  if (!InRange(m.LiquidDensity, LowestDensity, HighestDensity))
    out.push_back(ModelFinding(
        Severity::Error, "bad-liquid",
        "the liquid's density of " + FigureText(m.LiquidDensity) + " lb/ft3 is outside the " +
            FigureText(LowestDensity) + " to " + FigureText(HighestDensity) +
            " lb/ft3 of any liquid; enter its density (water at 60 F: 62.37 lb/ft3)"));
  if (!InRange(m.LiquidViscosity, LowestViscosity, HighestViscosity))
    out.push_back(ModelFinding(
        Severity::Error, "bad-liquid",
        "the liquid's viscosity of " + FigureText(m.LiquidViscosity) + " cP is outside the " +
            FigureText(LowestViscosity) + " to " + FigureText(HighestViscosity) +
            " cP of any liquid; enter its viscosity (water at 60 F: 1.1 cS)"));
}

}  // namespace vorta
