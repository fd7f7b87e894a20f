/*
 * Converts a Network from its file's units into flat arrays in feet and cubic feet per second,
 * refusing one that cannot be solved. BuildTables drives it in a fixed order: curves and
 * references are checked first because later steps index them freely, then options, nodes, links,
 * leaks and starting flows are filled, and time-0 controls are parsed last. The first problem is
 * recorded through Fail and ends the build, so the tables are complete only when true comes back.
 * Pump and valve curves share one list and are reached by index. SetPatternPeriod later rewrites
 * just the pattern-driven demands and reservoir heads, while the PCV and multiplier helpers serve
 * other callers as well.
 */
#include "core/hydraulics/hydraulic_tables.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/hydraulics/engine_units.h"
#include "core/hydraulics/time0_controls.h"

namespace vorta::hydraulics {

namespace {

constexpr double kPi = std::numbers::pi;

// Returns false in every case, so a check can record its problem and leave in one return
// statement. All four fields are overwritten, and error must point to a real object.
bool Fail(TableError* error, int code, std::string message, ElementId node = kNone,
          ElementId link = kNone) {
  error->code = code;
  error->message = std::move(message);
  error->node = node;
  error->link = link;
  return false;
}

// Falls back to one hour when the step is zero or negative, because the callers divide by the
// result.
long PatternStep(const Network& net) {
  return net.times.patternStep > 0 ? net.times.patternStep : 3600;
}

// EPANET's powerfuncpump(): H = a + b Q^c through the shut-off, design and maximum points.
bool PowerFunction(double h0, double h1, double h2, double q1, double q2, double* a, double* b,
                   double* c) {
  // Heads must fall and flows must rise by at least kTiny between points. That keeps the
  // logarithms and the division below defined. The values are still in the file's units here, as
  // PumpCoefficients converts only the results.
  if (h0 < kTiny || h0 - h1 < kTiny || h1 - h2 < kTiny || q1 < kTiny || q2 - q1 < kTiny)
    return false;
  *a = h0;
  // h4 and h5 are the head drops from shut-off at q1 and q2. Dividing b q2^c = -h5 by b q1^c = -h4
  // cancels b, which leaves c as a ratio of logarithms.
  const double h4 = h0 - h1;
  const double h5 = h0 - h2;
  *c = std::log(h5 / h4) / std::log(q2 / q1);
  if (*c <= 0.0 || *c > 20.0) return false;
  *b = -h4 / std::pow(q1, *c);
  // A negative b means the head falls as the flow grows.
  return *b < 0.0;
}

// The pump's curve coefficients as EPANET's validatepumps() derives them.
bool PumpCoefficients(const Network& net, const Link& link, ElementId id, const UnitFactors& f,
                      HydraulicTables* t, PumpTable* pump, TableError* error) {
  pump->link = id;
  // A usable head curve is preferred. A pump of the HeadCurve kind that names no curve drops
  // through to the constant-power case below.
  if (link.pumpKind == PumpKind::HeadCurve && link.headCurve != kNone) {
    const Curve& curve = net.curves[link.headCurve];
    const std::size_t npts = curve.x.size();
    double h0 = 0, h1 = 0, h2 = 0, q1 = 0, q2 = 0;
    bool power = true;
    // One design point is widened to three: shut-off at 1.33334 times its head and zero head at
    // twice its flow. A point of 100 at head 60 gives h0 = 80.0004 and q2 = 200, and the exponent
    // comes out very close to 2.
    if (npts == 1) {
      q1 = curve.x[0];
      h1 = curve.y[0];
      h0 = 1.33334 * h1;
      q2 = 2.0 * q1;
      h2 = 0.0;
    } else if (npts == 3 && curve.x[0] == 0.0) {
      h0 = curve.y[0];
      q1 = curve.x[1];
      h1 = curve.y[1];
      q2 = curve.x[2];
      h2 = curve.y[2];
    } else {
      // Any other shape, including three points that do not start at zero flow, is kept as a
      // multi-point curve.
      power = false;
    }
    if (power) {
      double a = 0, b = 0, c = 0;
      if (!PowerFunction(h0, h1, h2, q1, q2, &a, &b, &c))
        return Fail(error, 227, "pump " + link.name + " has an invalid head curve", kNone, id);
      pump->curveKind = PumpCurveKind::PowerFunction;
      // The signs flip because the table holds head loss, not gain. The file's flow is q times
      // f.flow, so b is scaled by f.flow^c and then divided by f.length. As b is negative, r is
      // positive here and the gain shrinks with flow.
      pump->h0 = -a / f.length;
      pump->r = -b * (std::pow(f.flow, c) / f.length);
      pump->n = c;
      pump->q0 = q1 / f.flow;
      // The flow at which a + b Q^c reaches zero, worked out in the file's units and then
      // converted.
      pump->qmax = std::pow(-a / b, 1.0 / c) / f.flow;
      pump->hmax = h0 / f.length;
      return true;
    }
    if (npts == 0)
      return Fail(error, 227, "pump " + link.name + " has an invalid head curve", kNone, id);
    // Each head must be strictly below the one before it, so 80, 60, 60 is refused. The flows were
    // already found to increase in CheckCurves.
    for (std::size_t m = 1; m < npts; ++m)
      if (curve.y[m] >= curve.y[m - 1])
        return Fail(error, 227, "pump " + link.name + " has an invalid head curve", kNone, id);
    pump->curveKind = PumpCurveKind::Custom;
    // Held in the file's units until q0, the midpoint of the curve's flows, has been taken from
    // it. Converting it earlier would mix units in that sum.
    pump->qmax = curve.x[npts - 1];
    pump->q0 = (curve.x[0] + pump->qmax) / 2.0 / f.flow;
    pump->qmax /= f.flow;
    pump->hmax = curve.y[0] / f.length;
    CurveTable ct;
    for (std::size_t m = 0; m < npts; ++m) {
      ct.x.push_back(curve.x[m] / f.flow);
      ct.y.push_back(curve.y[m] / f.length);
    }
    // The index is read before the push, so it is the position the new table is about to take.
    pump->curve = static_cast<ElementId>(t->curves.size());
    t->curves.push_back(std::move(ct));
    return true;
  }
  if (link.power > 0.0) {
    // EPANET divides an SI pump's power by the kW-per-hp factor when it converts the file's
    // units and again here; kept so that both programs solve the same pump.
    const double power = link.power / f.power;
    pump->curveKind = PumpCurveKind::ConstantPower;
    pump->h0 = 0.0;
    // With an exponent of -1 the head loss is r / q. As r is negative, that is a gain that falls
    // as the flow rises.
    pump->r = -8.814 * power / f.power;
    pump->n = -1.0;
    pump->hmax = kBig;
    pump->qmax = kBig;
    pump->q0 = 1.0;
    return true;
  }
  return Fail(error, 226, "pump " + link.name + " has no head curve or power", kNone, id);
}

// Strictly increasing x values let later code divide by differences of x, and non-empty curves let
// it read the first and last points without asking again.
bool CheckCurves(const Network& net, TableError* error) {
  for (const Curve& c : net.curves) {
    if (c.x.empty()) return Fail(error, 231, "curve " + c.name + " has no data");
    if (c.x.size() != c.y.size()) return Fail(error, 231, "curve " + c.name + " is incomplete");
    for (std::size_t i = 1; i < c.x.size(); ++i)
      if (c.x[i - 1] >= c.x[i])
        return Fail(error, 230, "curve " + c.name + " has x values that do not increase");
  }
  for (const Pattern& p : net.patterns)
    if (p.multipliers.empty()) return Fail(error, 232, "pattern " + p.name + " has no data");
  return true;
}

// Every curve and pattern an element names exists (a network built in code may name any id).
bool CheckReferences(const Network& net, TableError* error) {
  const auto curves = static_cast<ElementId>(net.curves.size());
  const auto patterns = static_cast<ElementId>(net.patterns.size());
  // kNone means that nothing is named and passes. Any other id must lie inside the list, since the
  // code after this check indexes net.curves directly.
  auto curveOk = [&](ElementId c) { return c == kNone || (c >= 0 && c < curves); };
  auto patternOk = [&](ElementId p) { return p == kNone || (p >= 0 && p < patterns); };
  for (std::size_t i = 0; i < net.nodes.size(); ++i) {
    const NetworkNode& n = net.nodes[i];
    const auto id = static_cast<ElementId>(i);
    if (!curveOk(n.volumeCurve))
      return Fail(error, 206, "tank " + n.name + " names an undefined curve", id);
    if (!patternOk(n.headPattern))
      return Fail(error, 205, "reservoir " + n.name + " names an undefined pattern", id);
    for (const Demand& d : n.demands)
      if (!patternOk(d.pattern))
        return Fail(error, 205, "junction " + n.name + " names an undefined pattern", id);
  }
  for (std::size_t k = 0; k < net.links.size(); ++k) {
    const Link& l = net.links[k];
    const auto id = static_cast<ElementId>(k);
    if (!curveOk(l.headCurve) || !curveOk(l.valveCurve))
      return Fail(error, 206, "link " + l.name + " names an undefined curve", kNone, id);
    if (!patternOk(l.speedPattern))
      return Fail(error, 205, "pump " + l.name + " names an undefined pattern", kNone, id);
  }
  return true;
}

}  // namespace

// The loss grows with the inverse square of the relative Kv. With no curve, a valve 50 percent
// open and a fully open coefficient of 2 gives 2 / 0.5^2 = 8. At 100 percent or more the fully
// open value is returned unchanged, and at 0 or less the resistance of a closed link.
double PcvLossCoefficient(const Network& net, const Link& link, double fullyOpen, double percent) {
  if (percent >= 100.0) return fullyOpen;
  if (percent <= 0.0) return kCbig;
  double kvr;  // Kv / Kv fully open, percent
  if (link.valveCurve == kNone) {
    kvr = percent;
  } else {
    const Curve& c = net.curves[link.valveCurve];
    const std::vector<double>& x = c.x;
    const std::vector<double>& y = c.y;
    const std::size_t npts = x.size();
    // Below the first point the curve is taken as a straight line from the origin. With a first
    // point of (10, 4), an opening of 5 gives 2.
    if (percent < x[0]) {
      kvr = percent / x[0] * y[0];
    } else if (percent > x[npts - 1]) {
      const std::size_t k2 = npts - 1;
      kvr = (percent - x[k2]) / (1. - x[k2]) * (1. - y[k2]) + y[k2];
    } else {
      // Finds the first point at or beyond the opening and interpolates from the point before it.
      // Between (40, 20) and (80, 70), an opening of 60 gives 20 + 50 / 40 * 20 = 45.
      std::size_t k2 = 0;
      while (k2 < npts && x[k2] < percent) ++k2;
      if (k2 == 0)
        ++k2;
      else if (k2 == npts)
        --k2;
      const std::size_t k1 = k2 - 1;
      kvr = y[k1] + (y[k2] - y[k1]) / (x[k2] - x[k1]) * (percent - x[k1]);
    }
  }
  // From percent to a fraction, held between kCsmall and 1. The upper bound stops a curve above
  // 100 from giving less loss than the fully open valve, and the lower one prevents a division by
  // zero.
  kvr /= 100.0;
  kvr = std::min(kvr, 1.0);
  kvr = std::max(kvr, kCsmall);
  return std::min(fullyOpen / (kvr * kvr), kCbig);
}

double PcvLossAt(const Network& net, ElementId k, double percent) {
  // The exact comparison works because kMissing is a marker that is assigned, not a computed
  // value.
  if (percent == kMissing) return 0.0;
  const Link& l = net.links[static_cast<std::size_t>(k)];
  // Repeats the minor loss formula BuildTables uses for valves. The two must stay alike, or a
  // control that sets the same opening would change the valve's loss.
  const double d = l.diameter / FactorsOf(net.options).diameter;
  return PcvLossCoefficient(net, l, 0.02517 * l.minorLoss / (d * d) / (d * d), percent);
}

double MultiplierAt(const Network& net, ElementId pattern, long period) {
  if (pattern == kNone || pattern >= static_cast<ElementId>(net.patterns.size())) return 1.0;
  const std::vector<double>& m = net.patterns[pattern].multipliers;
  if (m.empty()) return 1.0;
  // The pattern repeats from its start: with 24 multipliers, period 25 reads index 1. The period
  // must not be negative, as the remainder is cast to an unsigned index.
  return m[static_cast<std::size_t>(period % static_cast<long>(m.size()))];
}

double MultiplierAtStart(const Network& net, ElementId pattern) {
  // Whole periods only: a start of 5400 s with a 3600 s step falls in period 1.
  return MultiplierAt(net, pattern, net.times.patternStart / PatternStep(net));
}

bool BuildTables(const Network& net, HydraulicTables* tables, TableError* error) {
  HydraulicTables& t = *tables;
  // Clears what an earlier build left, since pumps, curves and model laws are appended below.
  // After a failure the tables stay partly filled.
  t = HydraulicTables{};
  const Options& o = net.options;
  const UnitFactors f = FactorsOf(o);
  const int nn = static_cast<int>(net.nodes.size());
  const int nl = static_cast<int>(net.links.size());

  if (nn < 2) return Fail(error, 223, "the network has fewer than two nodes");
  bool anyFixed = false;
  // At least one node must hold a fixed head, because the other heads are solved relative to it.
  for (const NetworkNode& n : net.nodes) anyFixed = anyFixed || n.kind != NodeKind::Junction;
  if (!anyFixed) return Fail(error, 224, "the network has no tank or reservoir");
  if (!CheckCurves(net, error)) return false;
  if (!CheckReferences(net, error)) return false;
  // Written as negated comparisons so that NaN is refused along with zero and negative values.
  if (!(o.specificGravity > 0.0) || !(o.viscosity > 0.0))
    return Fail(error, 213, "the specific gravity and the viscosity must be above 0");
  if (o.trials < 1) return Fail(error, 213, "the trials must be at least 1");
  if (o.demandModel == DemandModel::PDA) {
    if (!(o.requiredPressure - o.minimumPressure >= kMinPressureDifference))
      return Fail(error, 208, "the required pressure must exceed the minimum pressure by 0.1");
    if (!(o.pressureExponent > 0.0))
      return Fail(error, 213, "the pressure exponent must be above 0");
  }

  // Options.
  t.formula = o.headloss;
  t.hexp = o.headloss == HeadlossFormula::HazenWilliams ? 1.852 : 2.0;
  // Values above 1.0e-3 are multiples of water's viscosity, so 1.0 means kWaterViscosity itself.
  // Smaller ones are absolute: ft^2/s in a US file, or m^2/s, which is divided by the square of
  // metres per foot.
  if (o.viscosity > 1.0e-3)
    t.viscosity = o.viscosity * kWaterViscosity;
  else
    t.viscosity =
        IsUsCustomary(o.flowUnits) ? o.viscosity : o.viscosity / (kMetresPerFoot * kMetresPerFoot);
  t.specificGravity = o.specificGravity;
  t.accuracy = std::min(std::max(o.accuracy, 1.0e-5), 1.0e-1);
  t.trials = o.trials;
  t.extraTrials = o.unbalancedContinue ? o.unbalancedExtraTrials : -1;
  t.headErrorLimit = o.headError / f.length;
  t.flowChangeLimit = o.flowChange / f.flow;
  t.checkFrequency = o.checkFrequency;
  t.maxCheck = o.maxCheck;
  t.dampLimit = o.dampLimit;
  if (o.emitterExponent <= 0.0) return Fail(error, 213, "the emitter exponent must be positive");
  t.qexp = 1.0 / o.emitterExponent;
  t.emitterBackflow = o.emitterBackflow;
  t.demandModel = o.demandModel;
  t.pmin = o.minimumPressure / f.pressure;
  t.preq = o.requiredPressure / f.pressure;
  t.pexp = o.pressureExponent;
  t.flowFactor = f.flow;
  t.clockStart = net.times.startClockTime;

  // The default demand pattern: the one named by PATTERN, else a multiplier of 1.
  const ElementId defaultPattern = FindPattern(net, o.defaultPattern);

  // Nodes.
  t.nodeCount = nn;
  t.fixed.assign(nn, 0);
  t.elevation.assign(nn, 0.0);
  t.fullDemand.assign(nn, 0.0);
  t.emitterKe.assign(nn, 0.0);
  t.initialHead.assign(nn, 0.0);
  t.isTank.assign(nn, 0);
  t.canOverflow.assign(nn, 0);
  t.tankHmin.assign(nn, 0.0);
  t.tankHmax.assign(nn, 0.0);
  // An emitter's Q = C p^n is turned round into a head loss Ke q^qexp with qexp = 1/n. This factor
  // carries the unit conversions, and each junction then divides it by C^qexp.
  const double emitterFactor = std::pow(f.flow, t.qexp) / f.emitterPressure;
  for (int i = 0; i < nn; ++i) {
    const NetworkNode& n = net.nodes[i];
    const double el = n.elevation / f.length;
    t.elevation[i] = el;
    if (n.kind == NodeKind::Junction) {
      // Each demand category has its own pattern, so the multiplier is applied before summing.
      // SetPatternPeriod repeats this sum for later periods, and the two must agree.
      double sum = 0;
      for (const Demand& d : n.demands) {
        const ElementId p = d.pattern == kNone ? defaultPattern : d.pattern;
        sum += d.base / f.flow * MultiplierAtStart(net, p) * o.demandMultiplier;
      }
      t.fullDemand[i] = sum;
      if (n.emitterCoefficient > 0.0)
        t.emitterKe[i] = emitterFactor / std::pow(n.emitterCoefficient, t.qexp);
      continue;
    }
    t.fixed[i] = 1;
    if (n.kind == NodeKind::Reservoir) {
      t.initialHead[i] = n.headPattern != kNone ? el * MultiplierAtStart(net, n.headPattern) : el;
      continue;
    }
    // A tank; one of no area (no diameter, no volume curve) is a reservoir to EPANET.
    const double h0 = el + n.initialLevel / f.length;
    const double hmin = el + n.minimumLevel / f.length;
    const double hmax = el + n.maximumLevel / f.length;
    double area = kPi * std::pow(n.diameter / f.length, 2) / 4.0;
    // Below, this value is only compared with zero. For a volume curve it is really an equivalent
    // diameter from the curve's average slope, and it is zero when the curve has one point or its
    // volume does not grow.
    if (n.volumeCurve != kNone) {
      const Curve& c = net.curves[n.volumeCurve];
      const std::size_t last = c.x.size() - 1;
      const double a = last > 0 ? (c.y[last] - c.y[0]) / (c.x[last] - c.x[0]) : 0.0;
      area = a > 0 ? std::sqrt(4.0 * a / kPi) : 0.0;
    }
    t.initialHead[i] = h0;
    // The node keeps fixed = 1 and isTank = 0, and its levels are not checked.
    if (area == 0.0) continue;
    bool levelError = h0 > hmax || hmin > hmax || h0 < hmin;
    if (n.volumeCurve != kNone) {
      const Curve& c = net.curves[n.volumeCurve];
      // The level limits are turned back into the file's units to compare with the curve's depths.
      // kTiny absorbs the rounding of that round trip.
      if ((hmin - el) * f.length < c.x.front() - kTiny ||
          (hmax - el) * f.length > c.x.back() + kTiny)
        levelError = true;
    }
    if (levelError) return Fail(error, 225, "tank " + n.name + " has invalid levels", i);
    t.isTank[i] = 1;
    t.canOverflow[i] = n.canOverflow ? 1 : 0;
    t.tankHmin[i] = hmin;
    t.tankHmax[i] = hmax;
  }

  // Links.
  t.linkCount = nl;
  t.from.resize(nl);
  t.to.resize(nl);
  t.law.resize(nl);
  t.diameter.assign(nl, 0.0);
  t.resistance.assign(nl, 0.0);
  t.minorLoss.assign(nl, 0.0);
  t.roughness.assign(nl, 0.0);
  t.initialStatus.assign(nl, Status::Open);
  t.initialSetting.assign(nl, kMissing);
  t.pumpOf.assign(nl, kNone);
  t.curveOf.assign(nl, kNone);
  t.modelOf.assign(nl, kNone);
  // Marks nodes that some link touches, for the unconnected-junction check once all links are
  // read.
  std::vector<std::uint8_t> linked(nn, 0);
  for (int k = 0; k < nl; ++k) {
    const Link& l = net.links[k];
    // Must come before the ends are used, since they index node arrays here and in the leak pass.
    if (l.from < 0 || l.from >= nn || l.to < 0 || l.to >= nn)
      return Fail(error, 203, "link " + l.name + " has an undefined end node", kNone, k);
    if (l.from == l.to)
      return Fail(error, 222, "link " + l.name + " has the same start and end node", kNone, k);
    t.from[k] = l.from;
    t.to[k] = l.to;
    linked[l.from] = linked[l.to] = 1;
    // Only Closed closes a link; an Active status also maps to Open here. Control valves that are
    // Active get that status separately further down.
    const Status given = l.status == LinkStatus::Closed ? Status::Closed : Status::Open;
    switch (l.kind) {
      case LinkKind::Pipe:
      case LinkKind::ModelItem: {
        t.law[k] = l.kind == LinkKind::ModelItem ? LawKind::ModelItem
                   : l.checkValve                ? LawKind::CvPipe
                                                 : LawKind::Pipe;
        t.initialStatus[k] = given;
        const double d = l.diameter / f.diameter;
        t.diameter[k] = d;
        // A model item shares the status and diameter steps with pipes but leaves before the
        // length and roughness checks.
        if (l.kind == LinkKind::ModelItem) {
          t.modelOf[k] = static_cast<ElementId>(t.modelLaws.size());
          t.modelLaws.push_back(
              PrepareModelLaw(l.modelType, l.modelData, o.liquidDensity, o.liquidViscosity));
          break;
        }
        const double len = l.length / f.length;
        if (!(d > 0.0) || !(len > 0.0) || !(l.roughness > 0.0))
          return Fail(error, 211, "pipe " + l.name + " has a length, diameter or roughness of 0",
                      kNone, k);
        double e = l.roughness;
        switch (o.headloss) {
          case HeadlossFormula::HazenWilliams:
            // The Hazen-Williams resistance for Q^1.852. A pipe 1000 ft long and 1 ft wide with C
            // = 100 gives about 4727 / 5058 = 0.93.
            t.resistance[k] = 4.727 * len / std::pow(e, t.hexp) / std::pow(d, 4.871);
            break;
          case HeadlossFormula::DarcyWeisbach:
            // The file gives thousandths of a foot or millimetres, so 0.85 in a US file becomes
            // 0.00085 ft. The converted value is what the roughness array receives.
            e = e / (1000.0 * f.length);
            // L / (2 g D A^2), without the friction factor, which depends on the flow.
            t.resistance[k] = len / 2.0 / 32.2 / d / std::pow(kPi * d * d / 4.0, 2);
            break;
          case HeadlossFormula::ChezyManning:
            t.resistance[k] =
                std::pow(4.0 * e / (1.49 * kPi * d * d), 2) * std::pow(d / 4.0, -1.333) * len;
            break;
        }
        t.roughness[k] = e;
        // K v^2 / 2g rewritten for flow through a round pipe, hence the fourth power of the
        // diameter. K = 10 at 0.5 ft gives 0.2517 / 0.0625, about 4.03.
        t.minorLoss[k] = 0.02517 * l.minorLoss / (d * d) / (d * d);
        break;
      }
      case LinkKind::Pump: {
        t.law[k] = LawKind::Pump;
        PumpTable pump;
        // May append a table to t.curves and fills in the error itself, so a failure is just
        // passed on.
        if (!PumpCoefficients(net, l, k, f, &t, &pump, error)) return false;
        t.pumpOf[k] = static_cast<ElementId>(t.pumps.size());
        t.pumps.push_back(pump);
        double speed = l.status == LinkStatus::Closed ? 0.0 : l.speed;
        Status status = speed == 0.0 ? Status::Closed : Status::Open;
        // The speed pattern's multiplier of the first period is the pump's speed at time 0.
        if (l.speedPattern != kNone) {
          // The multiplier replaces the pump's own speed and overrides its status: a closed pump
          // with a multiplier of 0.8 starts open at speed 0.8, and a multiplier of 0 closes an
          // open one.
          const double value = MultiplierAtStart(net, l.speedPattern);
          if (value > 0 && IsClosed(status)) status = Status::Open;
          if (value == 0 && !IsClosed(status)) status = Status::Closed;
          speed = value;
        }
        t.initialStatus[k] = status;
        t.initialSetting[k] = speed;
        break;
      }
      case LinkKind::Valve: {
        // Indexed by the ValveKind value, so the entries must follow that enum's order. Kinds
        // beyond the seven are refused before the lookup.
        static constexpr LawKind kinds[] = {LawKind::Prv, LawKind::Psv, LawKind::Pbv, LawKind::Fcv,
                                            LawKind::Tcv, LawKind::Gpv, LawKind::Pcv};
        const auto kind = static_cast<std::size_t>(l.valveKind);
        if (kind >= std::size(kinds))
          return Fail(error, 213, "valve " + l.name + " is of a kind the engine cannot solve",
                      kNone, k);
        t.law[k] = kinds[kind];
        const double d = l.diameter / f.diameter;
        if (!(d > 0.0))
          return Fail(error, 211, "valve " + l.name + " has a diameter of 0", kNone, k);
        t.diameter[k] = d;
        t.minorLoss[k] = 0.02517 * l.minorLoss / (d * d) / (d * d);
        if ((l.valveKind == ValveKind::PRV || l.valveKind == ValveKind::PSV ||
             l.valveKind == ValveKind::FCV) &&
            (net.nodes[l.from].kind != NodeKind::Junction ||
             net.nodes[l.to].kind != NodeKind::Junction))
          return Fail(error, 219, "valve " + l.name + " is connected to a tank or reservoir", kNone,
                      k);
        if (l.valveKind == ValveKind::GPV) {
          if (l.valveCurve == kNone)
            return Fail(error, 206, "valve " + l.name + " has no head loss curve", kNone, k);
          const Curve& c = net.curves[l.valveCurve];
          CurveTable ct;
          for (std::size_t m = 0; m < c.x.size(); ++m) {
            ct.x.push_back(c.x[m] / f.flow);
            ct.y.push_back(c.y[m] / f.length);
          }
          t.curveOf[k] = static_cast<ElementId>(t.curves.size());
          t.curves.push_back(std::move(ct));
          // A GPV leaves the switch here, so it starts Open or Closed but not Active, and its
          // setting is 0 instead of kMissing.
          t.initialStatus[k] = given;
          t.initialSetting[k] = 0.0;
          break;
        }
        if (l.valveKind == ValveKind::PCV) {
          // The loss coefficient at the setting (percent open), fixed for the solve.
          double percent = l.setting;
          if (l.valveCurve != kNone) percent = std::min(percent, 100.0);
          // Set before the status test below, so a PCV with a fixed status gets this coefficient
          // too.
          t.resistance[k] = PcvLossCoefficient(net, l, t.minorLoss[k], percent);
        }
        if (l.status != LinkStatus::Active) {
          t.initialStatus[k] = given;  // a fixed status: the setting is not in force
          break;
        }
        double setting = l.setting;
        // Flow and pressure settings go to engine units. The pressure ones become head above the
        // node, without its elevation. The other kinds keep their number as given.
        switch (l.valveKind) {
          case ValveKind::FCV: setting /= f.flow; break;
          case ValveKind::PRV:
          case ValveKind::PSV:
          case ValveKind::PBV: setting /= f.pressure; break;
          default: break;
        }
        t.initialSetting[k] = setting;
        t.initialStatus[k] = Status::Active;
        break;
      }
    }
  }
  // Leaks: each pipe's FAVAD coefficients (an orifice coefficient 0.6 sqrt(2g) on the leak area
  // in mm^2 per 100 length units, and on its growth per unit of pressure head) shared by its
  // junction ends, half each, and turned into emitter coefficients.
  for (int k = 0; k < nl; ++k) {
    const Link& l = net.links[k];
    if (l.kind != LinkKind::Pipe || (l.leakArea == 0.0 && l.leakExpansion == 0.0)) continue;
    const bool j1 = !t.fixed[l.from], j2 = !t.fixed[l.to];
    if (!j1 && !j2) continue;
    if (!t.hasLeakage) {
      t.hasLeakage = true;
      t.leakFixed.assign(nn, 0.0);
      t.leakVariable.assign(nn, 0.0);
    }
    constexpr double kOrifice = 4.8149766 * 1.0e-6;
    double area = kOrifice * (l.leakArea * f.length) / (kMetresPerFoot * kMetresPerFoot);
    double expansion = kOrifice * (l.leakExpansion * f.length) / kMetresPerFoot;
    // Leak areas are per 100 length units, so 1000 ft makes 10 sections. Two junction ends take 5
    // each, while a single junction end takes all 10 if the other end is a tank or reservoir.
    double sections = l.length / f.length / 100.0;
    if (j1 && j2) sections *= 0.5;
    area *= sections;
    expansion *= sections;
    for (const ElementId n : {l.from, l.to}) {
      if (t.fixed[n]) continue;
      t.leakFixed[n] += area;
      t.leakVariable[n] += expansion;
    }
  }
  // Inverted only after all pipes are summed, because the flow coefficients of leaks at one
  // junction add up but their head loss coefficients do not. q = a h^(1/2) becomes h = q^2 / a^2,
  // and q = e h^(3/2) becomes h = q^(2/3) / e^(2/3). Zero stands for no leak.
  if (t.hasLeakage) {
    for (int i = 0; i < nn; ++i) {
      const double a = t.leakFixed[i], e = t.leakVariable[i];
      t.leakFixed[i] = a > 0.0 ? 1.0 / (a * a) : 0.0;
      t.leakVariable[i] = e > 0.0 ? 1.0 / std::pow(e, 2.0 / 3.0) : 0.0;
    }
  }

  // EPANET's first flows: a closed link's is QZERO, a pump's its speed times its design flow,
  // any other link's that of 1 ft/s.
  t.initialFlow.assign(nl, kQzero);
  for (int k = 0; k < nl; ++k) {
    const Link& l = net.links[k];
    if (l.kind == LinkKind::Pump) {
      // Taken from the file's status and speed, not from the initial setting, so a speed pattern
      // does not scale the starting flow. Speed 1.2 with q0 = 0.5 starts at 0.6.
      const double speed = l.status == LinkStatus::Closed ? 0.0 : l.speed;
      if (speed != 0.0) t.initialFlow[k] = speed * t.pumps[t.pumpOf[k]].q0;
      // A pump closed by its status and opened by its pattern starts from QZERO, except a
      // constant-power pump, which starts from its design flow.
      else if (!IsClosed(t.initialStatus[k]) &&
               t.pumps[t.pumpOf[k]].curveKind == PumpCurveKind::ConstantPower)
        t.initialFlow[k] = t.pumps[t.pumpOf[k]].q0;
    } else if (l.kind == LinkKind::ModelItem) {
      if (!IsClosed(t.initialStatus[k]))
        t.initialFlow[k] = ModelLawStartFlow(t.modelLaws[t.modelOf[k]]);
    } else if (!IsClosed(t.initialStatus[k])) {
      t.initialFlow[k] = kPi * t.diameter[k] * t.diameter[k] / 4.0;
    }
  }
  // Tanks and reservoirs may stand alone, as their heads are given.
  for (int i = 0; i < nn; ++i)
    if (!t.fixed[i] && !linked[i])
      return Fail(error, 233, "junction " + net.nodes[i].name + " is not connected to any link", i);

  // Comes last so that it receives tables already filled for nodes and links. Its result becomes
  // that of the whole build.
  return ParseTime0Controls(net, f, &t, error);
}

// The tables must have been built from this same network, since ids index both and references are
// not checked again. Pump speeds are left untouched.
void SetPatternPeriod(const Network& net, long time, HydraulicTables* tables) {
  HydraulicTables& t = *tables;
  const Options& o = net.options;
  const UnitFactors f = FactorsOf(o);
  // The run time is shifted by the pattern start before the division: 7200 s with a 3600 s start
  // and a 3600 s step is period 3.
  const long period = (time + net.times.patternStart) / PatternStep(net);
  const ElementId defaultPattern = FindPattern(net, o.defaultPattern);
  for (int i = 0; i < t.nodeCount; ++i) {
    const NetworkNode& n = net.nodes[i];
    if (n.kind == NodeKind::Junction) {
      double sum = 0;
      for (const Demand& d : n.demands) {
        const ElementId p = d.pattern == kNone ? defaultPattern : d.pattern;
        sum += d.base / f.flow * MultiplierAt(net, p, period) * o.demandMultiplier;
      }
      // Replaces the earlier demand instead of scaling it, so calls may come in any order of time
      // without building up error.
      t.fullDemand[i] = sum;
    } else if (n.kind == NodeKind::Reservoir && n.headPattern != kNone) {
      // Computed from the elevation each time for the same reason. Tanks and reservoirs without a
      // head pattern keep the head they have.
      t.initialHead[i] = n.elevation / f.length * MultiplierAt(net, n.headPattern, period);
    }
  }
}

}  // namespace vorta::hydraulics
