/*
 * Turns one link's flow, status and setting into the coefficients P and Y. LinkLaw picks the law
 * by the link's kind; each law works out a head loss and its gradient, and From divides them,
 * though closed links and some limiting cases return P and Y directly. Losses are signed with the
 * flow, and a pump's gain is a negative loss. Most laws replace a gradient that is too small with
 * a floor, because P is its inverse. Nothing here writes to the iteration state.
 */
#include "core/hydraulics/link_laws.h"

#include <cmath>
#include <numbers>

#include "core/hydraulics/model_laws.h"

namespace vorta::hydraulics {

namespace {

constexpr double kPi = std::numbers::pi;

// EPANET's constants of the Darcy-Weisbach friction factor (hydcoeffs.c).
constexpr double A1 = 3.14159265358979323850e+03;   // 1000 pi
constexpr double A2 = 1.57079632679489661930e+03;   // 500 pi
constexpr double A8 = 4.61841319859066668690e+00;   // 5.74 (pi/4)^0.9
constexpr double A9 = -8.68588963806503655300e-01;  // -2 / ln(10)
constexpr double AB = 3.28895476345399058690e-03;   // 5.74 / 4000^0.9
constexpr double AC = -5.14214965799093883760e-03;  // AA AB, AA = -2 x 0.9 x 2 / ln(10)

double Sign(double x) { return x < 0 ? -1.0 : 1.0; }

LinkCoefficients From(double hloss, double hgrad) { return {1.0 / hgrad, hloss / hgrad}; }

// With Y equal to the flow, the update q - (Y - P (H1 - H2)) cancels q and leaves only (H1 - H2) /
// kCbig, a trickle that still ties the two nodes together in the system.
LinkCoefficients Closed(double q) { return {1.0 / kCbig, q}; }

// Darcy-Weisbach: Hagen-Poiseuille below Reynolds 2000, else f(Re, e/D) R q^2.
LinkCoefficients DarcyPipe(const HydraulicTables& t, ElementId k, double flow) {
  const double q = std::fabs(flow);
  double r = t.resistance[k];
  const double ml = t.minorLoss[k];
  const double d = t.diameter[k];
  const double e = t.roughness[k] / d;
  const double s = t.viscosity * d;
  double hloss, hgrad;
  // A2 s is the flow at Reynolds 2000, since q / s = Re pi / 4.
  if (q <= A2 * s) {
    // The laminar factor 64 / Re equals 16 pi s / q, so f r q^2 becomes linear in q and the
    // gradient stays above zero at zero flow.
    r = 16.0 * kPi * s * r;
    hloss = flow * (r + ml * q);
    hgrad = r + 2.0 * ml * q;
  } else {
    double dfdq = 0.0;
    const double f = FrictionFactor(q, e, s, &dfdq);
    const double r1 = f * r + ml;
    hloss = r1 * q * flow;
    // The product rule: f itself varies with q, hence the dfdq term.
    hgrad = 2.0 * r1 * q + dfdq * r * q * q;
  }
  return From(hloss, hgrad);
}

LinkCoefficients PipeLaw(const HydraulicTables& t, ElementId k, double flow, Status s) {
  if (IsClosed(s)) return Closed(flow);
  if (t.formula == HeadlossFormula::DarcyWeisbach) return DarcyPipe(t, k, flow);
  return PowerLawPipe(t, k, flow);
}

LinkCoefficients PumpLaw(const HydraulicTables& t, ElementId k, double flow, Status s,
                         double setting) {
  // Speed zero has to leave here, because the custom curve below divides by the setting.
  if (IsClosed(s) || setting == 0.0) return Closed(flow);
  const double q = std::fabs(flow);
  const PumpTable& pump = t.pumps[t.pumpOf[k]];
  double hloss, hgrad;
  if (pump.curveKind == PumpCurveKind::Custom) {
    double h0, r;
    // Affinity laws: the curve is read at the flow for full speed, then its intercept scales with
    // speed squared and its slope with speed. For h0 = 100, r = -2, speed 0.5 and flow 10, the
    // gradient is 1 and the loss -25 + 10 = -15, a gain of 15.
    CurveSegment(t.curves[pump.curve], q / setting, &h0, &r);
    hgrad = -r * setting;
    hloss = -h0 * setting * setting + hgrad * flow;
    return From(hloss, hgrad);
  }
  // Unlike the custom curve's intercept, pump.h0 is added as it stands, so it must already carry
  // the sign of a head loss.
  const double h0 = setting * setting * pump.h0;
  double n = pump.n;
  if (std::fabs(n - 1.0) < kTiny) n = 1.0;
  const double r = pump.r * std::pow(setting, 2.0 - n);
  if (pump.curveKind == PumpCurveKind::ConstantPower) {
    // The loss is r / q, whose gradient grows without bound as q nears zero; the two limits keep P
    // finite at both ends.
    hgrad = -r / q / q;
    if (hgrad > kCbig) return {1.0 / kCbig, flow};
    if (hgrad < kCsmall) return {1.0 / kCsmall, flow};
    hloss = r / flow;
  } else if (n != 1.0) {
    hgrad = n * r * std::pow(q, n - 1.0);
    if (hgrad < t.rqtol) {
      hgrad = t.rqtol;
      hloss = h0 + hgrad * flow;
    } else {
      hloss = h0 + hgrad * flow / n;
    }
  } else {
    hgrad = r;
    hloss = h0 + hgrad * flow;
  }
  return From(hloss, hgrad);
}

LinkCoefficients PbvLaw(const HydraulicTables& t, ElementId k, double flow, Status s,
                        double setting) {
  if (setting == kMissing || setting == 0.0) return ValveLaw(t, k, flow, s);
  if (t.minorLoss[k] * flow * flow > setting) return ValveLaw(t, k, flow, s);
  // A huge P with Y = setting kCbig makes the new flow q + kCbig ((H1 - H2) - setting), which
  // forces the head drop to the setting.
  return {kCbig, setting * kCbig};
}

// A minor loss km q^2, or EPANET's open valve (1e-6 q) when there is none.
LinkCoefficients MinorLossLaw(const HydraulicTables& t, double km, double flow) {
  if (km > 0.0) {
    const double q = std::fabs(flow);
    double hgrad = 2.0 * km * q;
    double hloss;
    if (hgrad < t.rqtol) {
      // Half of rqtol makes the linear loss meet km q^2 exactly where 2 km q = rqtol, so the loss
      // does not jump.
      hgrad = t.rqtol / 2.0;
      hloss = flow * hgrad;
    } else {
      hloss = flow * hgrad / 2.0;
    }
    return From(hloss, hgrad);
  }
  return {1.0 / kCsmall, flow};
}

// A throttle valve: its setting is the minor loss coefficient in force.
LinkCoefficients TcvLaw(const HydraulicTables& t, ElementId k, double flow, Status s,
                        double setting) {
  if (IsClosed(s)) return Closed(flow);
  double km = t.minorLoss[k];
  if (setting != kMissing) {
    const double d = t.diameter[k];
    // The fourth power makes the diameter dominant: setting 10 gives 0.2517 at d = 1 and sixteen
    // times that at d = 0.5.
    km = 0.02517 * setting / (d * d * d * d);
  }
  return MinorLossLaw(t, km, flow);
}

// A positional control valve: with its setting in force, the loss coefficient of its opening.
LinkCoefficients PcvLaw(const HydraulicTables& t, ElementId k, double flow, Status s,
                        double setting) {
  if (IsClosed(s)) return Closed(flow);
  const double km = setting != kMissing ? t.resistance[k] : t.minorLoss[k];
  return MinorLossLaw(t, km, flow);
}

// A general purpose valve: the segment of its head loss curve that brackets the flow.
LinkCoefficients GpvLaw(const HydraulicTables& t, ElementId k, double flow, Status s) {
  if (s == Status::Closed) return ValveLaw(t, k, flow, s);
  double q = std::fabs(flow);
  q = std::max(q, kTiny);
  double h0, r;
  CurveSegment(t.curves[t.curveOf[k]], q, &h0, &r);
  r = std::max(r, kTiny);
  // Y is (h0 + r q) / r, given the sign of the flow because the curve is read at |q|.
  return {1.0 / r, (h0 / r + q) * Sign(flow)};
}

LinkCoefficients ModelItemLaw(const HydraulicTables& t, ElementId k, double flow, Status s) {
  if (IsClosed(s)) return Closed(flow);
  // ModelLawAt keeps the law of the last flow it was given, so asking again at the same flow costs
  // no new evaluation.
  const ModelLinkLaw law = ModelLawAt(t.modelLaws[t.modelOf[k]], flow);
  double hgrad = law.slope;
  double hloss = law.headLoss;
  // A law flat at this flow is held to EPANET's smallest gradient, as a pipe's is.
  if (!(hgrad >= t.rqtol)) {
    hgrad = t.rqtol;
    hloss = hgrad * flow;
  }
  return From(hloss, hgrad);
}

}  // namespace

double FrictionFactor(double q, double e, double s, double* dfdq) {
  const double w = q / s;  // Re pi / 4
  if (w >= A1) {
    const double y1 = A8 / std::pow(w, 0.9);
    const double y2 = e / 3.7 + y1;
    // y3 is 1 / sqrt(f); the derivative then follows by the chain rule through y1, which varies as
    // q^-0.9.
    const double y3 = A9 * std::log(y2);
    const double f = 1.0 / (y3 * y3);
    *dfdq = 1.8 * f * y1 * A9 / y2 / y3 / q;
    return f;
  }
  const double y2 = e / 3.7 + AB;
  const double y3 = A9 * std::log(y2);
  const double fa = 1.0 / (y3 * y3);
  const double fb = (2.0 + AC / (y2 * y3)) * fa;
  // r is Re / 2000 and runs from 1 to 2. At r = 1 the cubic sums to 0.032, the laminar 64 / 2000;
  // at r = 2 it gives fa, the turbulent factor at Re 4000, so f is continuous at both ends.
  const double r = w / A2;
  const double x1 = 7.0 * fa - fb;
  const double x2 = 0.128 - 17.0 * fa + 2.5 * fb;
  const double x3 = -0.128 + 13.0 * fa - (fb + fb);
  const double x4 = 0.032 - 3.0 * fa + 0.5 * fb;
  *dfdq = (x2 + r * (2.0 * x3 + r * 3.0 * x4)) / s / A2;
  return x1 + r * (x2 + r * (x3 + r * x4));
}

void CurveSegment(const CurveTable& curve, double x, double* h0, double* r) {
  const std::size_t npts = curve.x.size();
  if (npts < 2) {
    *r = 0.0;
    *h0 = npts ? curve.y[0] : 0.0;
    return;
  }
  // Expects ascending x. Points (0, 0), (10, 5), (20, 20) at x = 12 give k2 = 2, slope 1.5 and
  // intercept -10. Beyond either end the nearest segment is extended.
  std::size_t k2 = 0;
  while (k2 < npts && curve.x[k2] < x) ++k2;
  if (k2 == 0)
    ++k2;
  else if (k2 == npts)
    --k2;
  const std::size_t k1 = k2 - 1;
  *r = (curve.y[k2] - curve.y[k1]) / (curve.x[k2] - curve.x[k1]);
  *h0 = curve.y[k1] - (*r) * curve.x[k1];
}

LinkCoefficients ValveLaw(const HydraulicTables& t, ElementId k, double flow, Status s) {
  if (IsClosed(s)) return Closed(flow);
  return MinorLossLaw(t, t.minorLoss[k], flow);
}

LinkCoefficients LinkLaw(const HydraulicTables& t, ElementId k, double q, Status s,
                         double setting) {
  switch (t.law[k]) {
    case LawKind::CvPipe:
    case LawKind::Pipe: return PipeLaw(t, k, q, s);
    case LawKind::Pump: return PumpLaw(t, k, q, s, setting);
    case LawKind::Pbv: return PbvLaw(t, k, q, s, setting);
    case LawKind::Tcv: return TcvLaw(t, k, q, s, setting);
    case LawKind::Gpv: return GpvLaw(t, k, q, s);
    case LawKind::Pcv: return PcvLaw(t, k, q, s, setting);
    case LawKind::Prv:
    case LawKind::Psv:
    case LawKind::Fcv:
      // With a setting in force these valves get zeros whatever their status, so the caller must
      // not treat the result as an ordinary link's conductance.
      if (setting == kMissing) return ValveLaw(t, k, q, s);
      return {0.0, 0.0};
    case LawKind::ModelItem: return ModelItemLaw(t, k, q, s);
  }
  return {0.0, 0.0};
}

}  // namespace vorta::hydraulics
