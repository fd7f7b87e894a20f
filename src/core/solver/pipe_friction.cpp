/*
 * Both functions build the same logarithm argument; the first goes on to the factor, while the
 * second stops at the argument, taking terms that do not contain the flow.
 */
#include "core/solver/pipe_friction.h"

#include <cmath>

namespace vorta {

double SwameeJainFrictionFactor(double relativeRoughness, double reynolds) {
  const double x = relativeRoughness / SwameeJainRoughnessDivisor +
                   SwameeJainViscousFactor / std::pow(reynolds, SwameeJainReynoldsExponent);
  const double log10x = std::log10(x);
  return 0.25 / (log10x * log10x);
}

double SwameeJainArgument(double roughnessTerm, double viscousTerm, double q) {
  return viscousTerm / std::pow(q, SwameeJainReynoldsExponent) + roughnessTerm;
}

}  // namespace vorta
