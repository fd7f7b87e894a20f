#include "core/hydraulics/model_laws.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "core/model/equipment_data.h"
#include "core/model/network_model.h"
#include "core/solver/element_equations.h"
#include "core/solver/hydraulic_constants.h"
#include "core/solver/pipe_friction.h"

namespace vorta::hydraulics {
namespace {

// A link of no law carries no flow: it is as stiff as EPANET makes a closed link.
constexpr double kClosedSlope = 1e8;  // ft per ft^3/s

Equipment ModelRecord(int type, const std::array<double, 5>& data) {
  Equipment e;
  e.EType = type;
  e.D1 = data[0];
  e.D2 = data[1];
  e.D3 = data[2];
  e.D4 = data[3];
  e.D5 = data[4];
  return e;
}

// K of the pipe at |q| raised to its floor flow; `m` receives the flow used.
double PipeK(const ModelLawTerms& t, double& m) {
  if (t.floorFlow > m) m = t.floorFlow;
  const double x = SwameeJainArgument(t.roughnessTerm, t.viscousTerm, m);
  const double lnx = std::log(x);
  return lnx * lnx * t.frictionScale;
}

// The pump's pressure at q on its cubic.
double PumpAt(const ModelLawTerms& t, double q) {
  return PumpPressure(t.blockPressure, PumpCurve{t.c1, t.c2, t.c3}, q);
}

// K of the pump's equivalent resistance at |q| raised to its floor flow; `m` receives the flow.
double PumpK(const ModelLawTerms& t, double& m) {
  if (t.floorFlow > m) m = t.floorFlow;
  return std::fabs(m * m / (t.blockPressure - PumpAt(t, m)));
}

}  // namespace

ModelLawTerms PrepareModelLaw(int type, const std::array<double, 5>& data, double density,
                              double viscosity) {
  ModelLawTerms t;
  const Equipment e = ModelRecord(type, data);
  t.feetPerPsi = SquareInchesPerSquareFoot / density;
  switch (e.EType) {
    case TypePipe: {
      const PipeLawConstants c = PipeLawConstantsOf(PipeDiameter(e), PipeLength(e),
                                                    PipeRoughnessRatio(e), density, viscosity);
      t.type = TypePipe;
      t.roughnessTerm = c.roughnessTerm;
      t.viscousTerm = c.viscousTerm;
      t.frictionScale = c.frictionScale;
      t.floorFlow = c.floorFlow;
      t.startFlow = c.startFlow;
      t.floorK = ModelLawTerms::kNoFloorK;
      break;
    }
    case TypeValve: {
      const double cv = ValveCv(e);
      t.type = TypeValve;
      t.k = WaterDensity * (cv * cv) / density;
      t.startFlow = cv;
      break;
    }
    case TypePump: {
      const PumpCurve c = PumpCurveOf(e);
      t.type = TypePump;
      t.blockPressure = PumpBlockPressure(e);
      t.c1 = c.c1;
      t.c2 = c.c2;
      t.c3 = c.c3;
      t.floorFlow = PumpFloorFlow(PumpRatedFlow(e));
      t.startFlow = PumpRatedFlow(e);
      double floor = 0;
      t.floorK = PumpK(t, floor);
      break;
    }
    default: break;
  }
  return t;
}

ModelUnitsLaw ModelLawInModelUnits(const ModelLawTerms& t, double q) {
  double m = std::fabs(q);
  ModelUnitsLaw law;
  switch (t.type) {
    case TypePipe: {
      if (m < t.floorFlow) {
        if (t.floorK == ModelLawTerms::kNoFloorK) {
          double floor = 0;
          t.floorK = PipeK(t, floor);
        }
        law.k = t.floorK;
        law.slope = t.floorFlow / law.k;
        law.loss = q * law.slope;
        return law;
      }
      // K = ln(x)^2 S with x = v m^-e + r (SwameeJainArgument's sum), so that
      // dK/dm = -2 e S ln(x) v m^-e / (m x), and the slope of q |q| / K,
      // (2 m K - m^2 dK/dm) / K^2 = (2 m / K) (1 + e v m^-e / (x ln x)): two divisions.
      const double viscous = t.viscousTerm * std::pow(m, -SwameeJainReynoldsExponent);
      const double x = viscous + t.roughnessTerm;
      const double lnx = std::log(x);
      law.k = lnx * lnx * t.frictionScale;
      const double secant = m / law.k;
      law.loss = q * secant;
      law.slope = 2 * secant * (1 + SwameeJainReynoldsExponent * viscous / (x * lnx));
      if (!(law.slope > 0)) law.slope = secant;
      return law;
    }
    case TypeValve: {
      law.k = t.k;
      law.loss = q * m / law.k;
      law.slope = 2 * std::max(m, std::sqrt(law.k * ValveZeroFlowDrop)) / law.k;
      return law;
    }
    case TypePump: {
      const bool belowFloor = m < t.floorFlow;
      if (belowFloor) m = t.floorFlow;
      law.k = belowFloor ? t.floorK : PumpK(t, m);
      law.loss = q * m / law.k;
      const double secant = m / law.k;
      if (belowFloor) {
        law.slope = secant;
        return law;
      }
      // Above the floor the loss is |P0 - P(m)|: its slope is -P'(m) where the curve lies below
      // the block pressure, P'(m) where above.
      const double rise = t.c1 + 2 * t.c2 * m + 3 * t.c3 * m * m;
      const double tangent = t.blockPressure - PumpAt(t, m) >= 0 ? -rise : rise;
      law.slope = tangent > 0 ? tangent : secant;
      return law;
    }
    default: return law;
  }
}

double ModelLawFlow(const ModelLawTerms& t, double delta, double start) {
  switch (t.type) {
    case TypeValve: {
      const double magnitude = std::sqrt(t.k * std::fabs(delta));
      return delta < 0 ? -magnitude : magnitude;
    }
    case TypePipe:
    case TypePump: {
      // The law is continuous and rises with the flow (the pump's wherever its curve falls), so
      // Newton steps from a nearby flow settle in a few; the limit only ends a hunt on a rising
      // pump curve.
      constexpr int kMaxSteps = 50;
      double q = start;
      for (int step = 0; step < kMaxSteps; ++step) {
        const ModelUnitsLaw law = ModelLawInModelUnits(t, q);
        const double change = (delta - law.loss) / law.slope;
        q = q + change;
        if (!(std::fabs(change) > 1e-13 * std::max(1.0, std::fabs(q)))) break;
      }
      return q;
    }
    default: return 0;
  }
}

ModelLinkLaw ModelLawAt(const ModelLawTerms& t, double flowCfs) {
  if (t.type == 0) return {kClosedSlope * flowCfs, kClosedSlope};
  const auto bits = std::bit_cast<std::uint64_t>(flowCfs);
  if (bits == t.lastFlowBits) return t.lastLaw;
  const ModelUnitsLaw law = ModelLawInModelUnits(t, flowCfs * kGpmPerCfs);
  // The pump's block pressure is a gain across it: head loss = loss - P0.
  t.lastLaw = {(law.loss - t.blockPressure) * t.feetPerPsi, law.slope * t.feetPerPsi * kGpmPerCfs};
  t.lastFlowBits = bits;
  return t.lastLaw;
}

}  // namespace vorta::hydraulics
