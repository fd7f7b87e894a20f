// VORTA's pump law as an EPANET head curve, and an EPANET head curve as VORTA's pump law.
//
// VORTA's pump raises the pressure by the cubic P(q) through its block pressure and its
// pressures at 50, 100 and 150 % of the rated flow Q, and below a tenth of Q by the straight
// line from the block pressure to P(0.1 Q) (the solver linearises a slow pump at 0.1 Q).
// EPANET's multi-point head curve is piecewise linear. A sampled curve therefore starts with
// the exact straight part, (0, P0) to (0.1 Q, P(0.1 Q)), and then follows the cubic in equal
// steps up to 1.5 Q, finer until no step is more than MaxSamplingError psi from the cubic. The
// same steps go on beyond 1.5 Q, since VORTA's cubic holds at any flow, while the head still
// falls and stays above zero, up to MaxCurveFlow x Q (EPANET extends the last step beyond the
// last point).
#pragma once

#include <string>
#include <vector>

#include "core/model/network_model.h"

namespace vorta::epanet {

struct CurvePoint {
  double flow = 0;  // gpm
  double head = 0;  // feet of liquid
};

inline constexpr double MaxSamplingError = 0.005;  // psi
inline constexpr int MaxCurveSteps = 448;
inline constexpr double MaxCurveFlow = 3;  // times the rated flow

// Input: a pump record (D1..D4 pressures [psi], D5 rated flow [gpm] > 0) and the liquid's density
// [lb/ft^3]. Output: the head curve, flows rising from 0 to at least 1.5 Q.
std::vector<CurvePoint> SampledPumpCurve(const Equipment& pump, double density);

// Input: a head curve. Output: the first flow [gpm] after which the head does not fall, or a
// negative number when it falls all the way (EPANET accepts only falling curves).
double FirstRiseOfCurve(const std::vector<CurvePoint>& curve);

struct FittedPump {
  double d1 = 0, d2 = 0, d3 = 0, d4 = 0, d5 = 0;  // the pump record's data values
  double worstError = 0;  // feet: the largest head difference between the cubic and the curve
};

// Input: points of the head curve EPANET would follow (gpm, feet, at least two, flows rising),
// the rated flow to give the pump, the density. Output: the pump whose cubic is the least-squares
// fit of the points (a line or parabola for two or three points), its worst error measured at
// the points and halfway between them.
FittedPump FitPumpCurve(const std::vector<CurvePoint>& points, double ratedFlow, double density);

// EPANET's one- and three-point curves are the power function h = a - b q^c through the
// shut-off head, the design point and the maximum flow (a one-point curve: 1.33334 h1 at no
// flow, 0 at twice the design flow). Input: the shut-off head, the design point, the maximum
// point. Output: the function sampled from 0 to the maximum flow, or an empty list when EPANET
// would refuse the curve (error 227).
std::vector<CurvePoint> PowerFunctionCurve(double h0, double q1, double h1, double q2, double h2);

}  // namespace vorta::epanet
