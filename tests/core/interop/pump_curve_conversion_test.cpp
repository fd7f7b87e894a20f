// Pump curves between VORTA's cubic and EPANET's head curves, and the unit conversions of the
// EPANET exchange.
#include "core/interop/pump_curve_conversion.h"

#include <gtest/gtest.h>

#include <cmath>

#include "core/interop/epanet_units.h"
#include "core/solver/element_equations.h"

namespace vorta::epanet {
namespace {

Equipment Pump(double p0, double p50, double p100, double p150, double rated) {
  Equipment e;
  e.EName = "PU1";
  e.EType = TypePump;
  e.D1 = p0, e.D2 = p50, e.D3 = p100, e.D4 = p150, e.D5 = rated;
  return e;
}

struct PumpCase {
  Equipment pump;
  double density;
};

const PumpCase Pumps[] = {
    {Pump(110, 105, 95, 75, 600), 51.14},  // TRANSFER's diesel pump
    {Pump(90, 85, 72, 50, 800), 62.37},    // falls to zero head beyond 1.5 Q
    {Pump(35, 33, 27, 16, 300), 62.37},
    {Pump(80, 75, 60, 40, 500), 62.37},  // rises below about 50 gpm
};

TEST(SampledPumpCurve, FollowsVortasPumpLawWithinTheSamplingError) {
  for (const PumpCase& c : Pumps) {
    const std::vector<CurvePoint> curve = SampledPumpCurve(c.pump, c.density);
    const double psiPerFoot = c.density / 144;
    const PumpCurve cubic = PumpCurveOf(c.pump);
    ASSERT_GE(curve.size(), 3u);
    EXPECT_EQ(curve[0].flow, 0);
    EXPECT_DOUBLE_EQ(curve[0].head * psiPerFoot, c.pump.D1);
    // The straight part below a tenth of the rated flow is VORTA's own (the solver's floor).
    EXPECT_DOUBLE_EQ(curve[1].flow, 0.1 * c.pump.D5);
    EXPECT_GE(curve.back().flow, 1.5 * c.pump.D5);
    for (std::size_t i = 1; i + 1 < curve.size(); ++i) {
      const double a = curve[i].flow, b = curve[i + 1].flow;
      EXPECT_GT(b, a);
      const double mid = 0.5 * (a + b);
      const double linear = 0.5 * (curve[i].head + curve[i + 1].head) * psiPerFoot;
      EXPECT_NEAR(linear, PumpPressure(c.pump.D1, cubic, mid), MaxSamplingError) << mid;
    }
  }
}

TEST(SampledPumpCurve, ExtendsWhileTheHeadFallsAboveZero) {
  const std::vector<CurvePoint> curve = SampledPumpCurve(Pump(90, 85, 72, 50, 800), 62.37);
  EXPECT_GT(curve.back().flow, 1.5 * 800);
  EXPECT_LE(curve.back().head, 0);
  EXPECT_GT(curve[curve.size() - 2].head, 0);
  EXPECT_LT(FirstRiseOfCurve(curve), 0);
}

TEST(SampledPumpCurve, ARisingCurveIsFound) {
  const std::vector<CurvePoint> curve = SampledPumpCurve(Pump(80, 75, 60, 40, 500), 62.37);
  EXPECT_EQ(FirstRiseOfCurve(curve), 0);
}

TEST(FitPumpCurve, GivesBackThePumpItWasSampledFrom) {
  for (const PumpCase& c : Pumps) {
    const FittedPump fit = FitPumpCurve(SampledPumpCurve(c.pump, c.density), c.pump.D5, c.density);
    EXPECT_NEAR(fit.d1, c.pump.D1, 1E-9 * c.pump.D1);
    EXPECT_NEAR(fit.d2, c.pump.D2, 1E-9 * c.pump.D1);
    EXPECT_NEAR(fit.d3, c.pump.D3, 1E-9 * c.pump.D1);
    EXPECT_NEAR(fit.d4, c.pump.D4, 1E-9 * c.pump.D1);
    EXPECT_EQ(fit.d5, c.pump.D5);
    // The straight part below the floor flow is the only place the curve leaves the cubic.
    EXPECT_LT(fit.worstError, 1.0);
  }
}

TEST(FitPumpCurve, ReportsTheWorstHeadError) {
  // A straight falling line through 100 ft and 0 ft: the cubic fits it exactly.
  const FittedPump line = FitPumpCurve({{0, 100}, {500, 50}, {1000, 0}}, 500, 62.4);
  EXPECT_NEAR(line.worstError, 0, 1E-9);
  // A kinked curve cannot be fitted by a parabola exactly.
  const FittedPump kinked =
      FitPumpCurve({{0, 100}, {200, 100}, {400, 99}, {600, 40}, {800, 0}}, 400, 62.4);
  EXPECT_GT(kinked.worstError, 1);
}

TEST(PowerFunctionCurve, PassesThroughEpanetsThreePoints) {
  const std::vector<CurvePoint> curve = PowerFunctionCurve(200, 1000, 150, 1500, 80);
  ASSERT_FALSE(curve.empty());
  EXPECT_EQ(curve.front().head, 200);
  EXPECT_NEAR(curve.back().head, 80, 1E-9);
  EXPECT_EQ(curve.back().flow, 1500);
  // Curves EPANET refuses: no fall, rising, a design flow of zero.
  EXPECT_TRUE(PowerFunctionCurve(100, 500, 100, 1000, 50).empty());
  EXPECT_TRUE(PowerFunctionCurve(100, 500, 120, 1000, 50).empty());
  EXPECT_TRUE(PowerFunctionCurve(100, 0, 80, 1000, 50).empty());
}

TEST(EpanetUnits, EachConversionHasItsInverse) {
  for (double density : {62.37, 51.14, 46.15}) {
    EXPECT_NEAR(DensityOf(SpecificGravityOf(density)), density, 1E-12 * density);
    for (double mu : {1.12, 3.28, 17.8}) {
      EXPECT_NEAR(ViscosityOf(density, RelativeViscosityOf(density, mu)), mu, 1E-12 * mu);
    }
  }
  for (double cv : {15.0, 40.0, 120.0}) {
    EXPECT_NEAR(CvOfThrottle(ThrottleLossCoefficient(cv, 12), 12), cv, 1E-12 * cv);
    EXPECT_NEAR(CvOfThrottle(ThrottleLossCoefficient(cv, 4), 4), cv, 1E-12 * cv);
  }
}

TEST(EpanetUnits, TheSameLawInBothPrograms) {
  // Water: EPANET's pressure per foot at the exported specific gravity is density / 144.
  const double density = 62.37;
  EXPECT_NEAR(PsiPerFootOfWater * SpecificGravityOf(density), density / 144, 1E-15);
  // Reynolds number of 500 gpm in a 6 in pipe: VORTA's 50.6 Q rho / (d mu) equals EPANET's
  // 4 q / (pi D nu) at the exported viscosity.
  const double mu = 1.12, q = 500, d = 6;
  const double nu = RelativeViscosityOf(density, mu) * WaterViscosity;
  const double epanetRe = 4 * (q / GpmPerCfs) / (std::numbers::pi * (d / 12) * nu);
  EXPECT_NEAR(epanetRe, 50.6 * q * density / (d * mu), 1E-9 * epanetRe);
  // A valve of Cv 40 passing 300 gpm: VORTA's loss dp x 144 / rho equals EPANET's TCV loss.
  const double cv = 40, dp = q * q * density / (62.4 * cv * cv);
  const double k = ThrottleLossCoefficient(cv, 12);
  const double tcvLoss = MinorLossFactor * k * (q / GpmPerCfs) * (q / GpmPerCfs);  // D = 1 ft
  EXPECT_NEAR(tcvLoss, dp * 144 / density, 1E-9 * tcvLoss);
}

}  // namespace
}  // namespace vorta::epanet
