// The pipe friction law against published values, and the solver's form of it against the
// textbook form.
#include "core/solver/pipe_friction.h"

#include <gtest/gtest.h>

#include <cmath>

#include "core/solver/hydraulic_constants.h"

namespace vorta {
namespace {

// The worked example of the fluids library's Swamee_Jain_1976 (Re = 1e5, eps / D = 1e-4):
// 0.018452424431901808. The library writes 0.25 (ln 10)^2 as 1.325 and the engine's exponent is
// 0.9000001, so the two agree to a few parts in a million, far inside the law's own 1 %.
TEST(SwameeJainFrictionFactor, MatchesThePublishedWorkedExample) {
  EXPECT_NEAR(SwameeJainFrictionFactor(1e-4, 1e5), 0.018452424431901808, 1e-7);
}

// Rough pipe, low Reynolds number: Re = 60000, eps / D = 0.0023 gives f = 0.027, as the
// colebrook package (PyPI) prints its Swamee-Jain example to two figures.
TEST(SwameeJainFrictionFactor, MatchesAPublishedRoughPipeValue) {
  EXPECT_NEAR(SwameeJainFrictionFactor(0.0023, 60000), 0.027, 0.0005);
}

// The solver's argument x from its per-pipe terms equals the textbook x at the same flow: a
// 4 in pipe with eps = 0.00015 ft carrying water (62.37 lb/ft^3, 1.12 cP) at 500 gpm.
TEST(SwameeJainArgument, IsTheTextbookArgumentAtThePipeFlow) {
  const double d = 4, eps = 0.00015, rho = 62.37, mu = 1.12, q = 500;
  const double roughnessTerm = InchesPerFoot * (eps / d) / SwameeJainRoughnessDivisor;
  const double viscousTerm = SwameeJainViscousFactor /
                             std::pow(ReynoldsPerGpm * rho / (mu * d), SwameeJainReynoldsExponent);
  const double reynolds = ReynoldsPerGpm * q * rho / (d * mu);
  const double relativeRoughness = eps / (d / InchesPerFoot);
  const double x = relativeRoughness / SwameeJainRoughnessDivisor +
                   SwameeJainViscousFactor / std::pow(reynolds, SwameeJainReynoldsExponent);
  EXPECT_NEAR(SwameeJainArgument(roughnessTerm, viscousTerm, q), x, 1e-15);
  const double log10x = std::log10(SwameeJainArgument(roughnessTerm, viscousTerm, q));
  EXPECT_NEAR(0.25 / (log10x * log10x), SwameeJainFrictionFactor(relativeRoughness, reynolds),
              1e-12);
}

}  // namespace
}  // namespace vorta
