#include "core/interop/pump_curve_conversion.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "core/interop/epanet_units.h"
#include "core/solver/element_equations.h"

namespace vorta::epanet {
namespace {

// Solves the n x n system a x = b by elimination with partial pivoting; false when singular.
template <std::size_t N>
bool SolveLinear(std::array<std::array<double, N>, N> a, std::array<double, N> b, int n,
                 std::array<double, N>& x) {
  for (int c = 0; c < n; ++c) {
    int pivot = c;
    for (int r = c + 1; r < n; ++r)
      if (std::fabs(a[r][c]) > std::fabs(a[pivot][c])) pivot = r;
    if (a[pivot][c] == 0) return false;
    std::swap(a[c], a[pivot]);
    std::swap(b[c], b[pivot]);
    for (int r = c + 1; r < n; ++r) {
      const double f = a[r][c] / a[c][c];
      for (int k = c; k < n; ++k) a[r][k] -= f * a[c][k];
      b[r] -= f * b[c];
    }
  }
  for (int r = n - 1; r >= 0; --r) {
    double s = b[r];
    for (int k = r + 1; k < n; ++k) s -= a[r][k] * x[k];
    x[r] = s / a[r][r];
  }
  return true;
}

// Head [ft] of the piecewise-linear curve at `flow`, the end segments extended as EPANET does.
double CurveHead(const std::vector<CurvePoint>& c, double flow) {
  std::size_t k2 = 0;
  while (k2 < c.size() && c[k2].flow < flow) ++k2;
  if (k2 == 0)
    k2 = 1;
  else if (k2 == c.size())
    k2 = c.size() - 1;
  const CurvePoint& p = c[k2 - 1];
  const CurvePoint& q = c[k2];
  return p.head + (q.head - p.head) / (q.flow - p.flow) * (flow - p.flow);
}

}  // namespace

std::vector<CurvePoint> SampledPumpCurve(const Equipment& pump, double density) {
  const PumpCurve cubic = PumpCurveOf(pump);
  const double feetPerPsi = 1 / PsiPerFoot(density);
  const double rated = pump.D5;
  const double floor = PumpFloorFlow(rated);
  auto pressure = [&](double q) { return PumpPressure(pump.D1, cubic, q); };
  // The curve in `steps` equal steps from the floor flow to 1.5 Q, and on while it falls.
  auto sampled = [&](int steps) {
    std::vector<CurvePoint> curve;
    curve.push_back({0, pump.D1 * feetPerPsi});
    const double h = (1.5 * rated - floor) / steps;
    for (int i = 0; i <= steps; ++i) {
      const double q = i == steps ? 1.5 * rated : floor + i * h;
      curve.push_back({q, pressure(q) * feetPerPsi});
    }
    for (int i = steps + 1; curve.back().head > 0; ++i) {
      const double q = floor + i * h;
      const double head = pressure(q) * feetPerPsi;
      if (q > MaxCurveFlow * rated || head >= curve.back().head) break;
      curve.push_back({q, head});
    }
    return curve;
  };
  // Steps halved until the middle of every step after the straight part is close enough.
  std::vector<CurvePoint> curve;
  for (int steps = 14;; steps *= 2) {
    curve = sampled(steps);
    double worst = 0;
    for (std::size_t i = 1; i + 1 < curve.size(); ++i) {
      const double mid = pressure(0.5 * (curve[i].flow + curve[i + 1].flow));
      worst =
          std::max(worst, std::fabs(mid - 0.5 * (curve[i].head + curve[i + 1].head) / feetPerPsi));
    }
    if (worst <= MaxSamplingError || steps >= MaxCurveSteps) break;
  }
  return curve;
}

double FirstRiseOfCurve(const std::vector<CurvePoint>& curve) {
  for (std::size_t i = 1; i < curve.size(); ++i)
    if (curve[i].head >= curve[i - 1].head) return curve[i - 1].flow;
  return -1;
}

FittedPump FitPumpCurve(const std::vector<CurvePoint>& points, double ratedFlow, double density) {
  // Least squares in x = q / Q (for a well-conditioned system) and pressure [psi].
  const double psiPerFoot = PsiPerFoot(density);
  const int n = static_cast<int>(std::min<std::size_t>(4, points.size()));
  std::array<std::array<double, 4>, 4> a{};
  std::array<double, 4> b{}, coef{};
  for (const CurvePoint& p : points) {
    const double x = p.flow / ratedFlow;
    std::array<double, 7> powers{};
    powers[0] = 1;
    for (int k = 1; k < 7; ++k) powers[k] = powers[k - 1] * x;
    for (int r = 0; r < n; ++r) {
      for (int c = 0; c < n; ++c) a[r][c] += powers[r + c];
      b[r] += powers[r] * p.head * psiPerFoot;
    }
  }
  FittedPump fit;
  if (!SolveLinear(a, b, n, coef)) return fit;
  // VORTA's curve is P0 + c1 q + c2 q^2 + c3 q^3 with c1..c3 from the four pressures by its
  // truncated factors; the pressures that give exactly the fitted c1 Q, c2 Q^2, c3 Q^3:
  const double p0 = coef[0];
  std::array<std::array<double, 4>, 4> m{};
  m[0] = {6, -3, 0.666666, 0};
  m[1] = {-10, 8, -2, 0};
  m[2] = {4, -4, 1.33333, 0};
  std::array<double, 4> rhs{coef[1] + 3.66666 * p0, coef[2] - 4 * p0, coef[3] + 1.33333 * p0, 0};
  std::array<double, 4> p{};
  if (!SolveLinear(m, rhs, 3, p)) return fit;
  fit.d1 = p0;
  fit.d2 = p[0];
  fit.d3 = p[1];
  fit.d4 = p[2];
  fit.d5 = ratedFlow;
  Equipment pump;
  pump.EType = TypePump;
  pump.D1 = fit.d1, pump.D2 = fit.d2, pump.D3 = fit.d3, pump.D4 = fit.d4, pump.D5 = fit.d5;
  const PumpCurve cubic = PumpCurveOf(pump);
  auto worst = [&](double q) {
    const double head = PumpPressure(p0, cubic, q) / psiPerFoot;
    fit.worstError = std::max(fit.worstError, std::fabs(head - CurveHead(points, q)));
  };
  for (std::size_t i = 0; i < points.size(); ++i) {
    worst(points[i].flow);
    if (i + 1 < points.size()) worst(0.5 * (points[i].flow + points[i + 1].flow));
  }
  return fit;
}

std::vector<CurvePoint> PowerFunctionCurve(double h0, double q1, double h1, double q2, double h2) {
  constexpr double Tiny = 1E-6;  // EPANET's own test of a usable curve
  if (h0 < Tiny || h0 - h1 < Tiny || h1 - h2 < Tiny || q1 < Tiny || q2 - q1 < Tiny) return {};
  const double c = std::log((h0 - h2) / (h0 - h1)) / std::log(q2 / q1);
  if (!(c > 0 && c <= 20)) return {};
  const double b = (h0 - h1) / std::pow(q1, c);
  std::vector<CurvePoint> curve;
  constexpr int Steps = 60;
  for (int i = 0; i <= Steps; ++i) {
    const double q = q2 * i / Steps;
    curve.push_back({q, h0 - b * std::pow(q, c)});
  }
  return curve;
}

}  // namespace vorta::epanet
