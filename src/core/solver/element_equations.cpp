#include "core/solver/element_equations.h"

#include <algorithm>
#include <cmath>

#include "core/model/equipment_data.h"
#include "core/solver/hydraulic_constants.h"
#include "core/solver/pipe_friction.h"

namespace vorta {
namespace {

void PreparePipe(Equipment& pipe, double density, double viscosity, SolverState& s, int slot) {
  const PipeLawConstants c = PipeLawConstantsOf(PipeDiameter(pipe), PipeLength(pipe),
                                                PipeRoughnessRatio(pipe), density, viscosity);
  s.ItemFlow[slot] = c.startFlow;
  s.Coef1[slot] = c.roughnessTerm;
  s.Coef2[slot] = c.viscousTerm;
  PipeFrictionScale(pipe) = c.frictionScale;
  PipeFloorFlow(pipe) = c.floorFlow;
}

void PrepareValve(const Equipment& valve, double density, SolverState& s, int slot) {
  const double cv = ValveCv(valve);
  s.ItemFlow[slot] = cv;
  // Q = Cv sqrt(dp / SG) with SG = rho / 62.4, so Q^2 = (62.4 Cv^2 / rho) dp.
  s.FlowCoefficient[slot] = WaterDensity * (cv * cv) / density;
}

void PreparePump(const Equipment& pump, SolverState& s, int slot) {
  s.ItemFlow[slot] = PumpRatedFlow(pump);
  const PumpCurve c = PumpCurveOf(pump);
  s.Coef1[slot] = c.c1;
  s.Coef2[slot] = c.c2;
  s.Coef3[slot] = c.c3;
}

// Input: pipe slot and |flow|. Output: K of Darcy-Weisbach with the Swamee-Jain factor at the
// flow, floored at the Reynolds-5000 flow. `q` receives the flow used.
double PipeCoefficient(const Equipment& pipe, const SolverState& s, int slot, double& q) {
  if (PipeFloorFlow(pipe) > q) q = PipeFloorFlow(pipe);
  const double x = SwameeJainArgument(s.Coef1[slot], s.Coef2[slot], q);
  const double lnx = std::log(x);
  return lnx * lnx * PipeFrictionScale(pipe);
}

// Input: pump slot and |flow|. Output: K of the equivalent resistance that loses P0 - P(q) at
// the flow, floored at a tenth of the rated flow. `q` receives the flow used.
double PumpCoefficient(const Equipment& pump, const SolverState& s, int slot, double& q) {
  const double floor = PumpFloorFlow(PumpRatedFlow(pump));
  if (floor > q) q = floor;
  const PumpCurve c{s.Coef1[slot], s.Coef2[slot], s.Coef3[slot]};
  const double p0 = PumpBlockPressure(pump);
  const double p = PumpPressure(p0, c, q);
  return std::fabs(q * q / (p0 - p));
}

// Input: K, the difference the item's law is driven by, and the flow the item was linearised at
// when it runs below it. Output: the flow. At or above the floor, flow = s sqrt(K |delta|) with
// s = -1 for a negative difference and +1 otherwise. Below it, the linear law K / floor x delta
// that the matrix was filled with: it meets the square-root law at the floor, and an item that
// really carries less than its floor flow then settles where its nodes balance.
double FlowFromDifference(double k, double delta, double floor) {
  const double magnitude = std::sqrt(k * std::fabs(delta));
  if (magnitude < floor) return k / floor * delta;
  const double sign = delta < 0 ? -1 : 1;
  return sign * magnitude;
}

}  // namespace

PipeLawConstants PipeLawConstantsOf(double d, double length, double roughnessRatio, double density,
                                    double viscosity) {
  PipeLawConstants c;
  c.startFlow = StartFlowPerSquareInch * (d * d);
  // The roughness term eps / (3.7 D) with eps [ft] and D = d / 12 [ft]; the record holds eps / d.
  c.roughnessTerm = InchesPerFoot * roughnessRatio / SwameeJainRoughnessDivisor;
  // With Re = 50.6 Q rho / (d mu), Coef2 / Q^0.9 = 5.74 / Re^0.9, the viscous term.
  c.viscousTerm = SwameeJainViscousFactor /
                  std::pow(ReynoldsPerGpm * density / (viscosity * d), SwameeJainReynoldsExponent);
  // K = Q^2 / dp = ln(x)^2 x d^5 / (0.000286 L rho); the friction scale is the factor after
  // ln(x)^2.
  c.frictionScale = std::pow(d, 5.0) / (DarcyPressureFactor * length * density);
  c.floorFlow = FloorReynoldsFlowFactor * d * viscosity / density;
  return c;
}

PumpCurve PumpCurveOf(const Equipment& pump) {
  const double p0 = PumpBlockPressure(pump), p50 = PumpPressureAtHalfFlow(pump),
               p100 = PumpPressureAtRatedFlow(pump), p150 = PumpPressureAtOneAndHalfFlow(pump),
               q = PumpRatedFlow(pump);
  // The cubic through (0, P0), (Q/2, P50), (Q, P100), (3Q/2, P150); the exact factors -11/3,
  // 2/3, -4/3 and 4/3 are kept as these truncated decimals, which the results depend on.
  PumpCurve c;
  c.c1 = (-3.66666 * p0 + 6 * p50 - 3 * p100 + 0.666666 * p150) / q;
  c.c2 = (4 * p0 - 10 * p50 + 8 * p100 - 2 * p150) / (q * q);
  c.c3 = (-1.33333 * p0 + 4 * p50 - 4 * p100 + 1.33333 * p150) / std::pow(q, 3.0);
  return c;
}

double PumpPressure(double p0, const PumpCurve& curve, double q) {
  return p0 + q * curve.c1 + q * curve.c2 * q + q * curve.c3 * q * q;
}

void PrepareItems(NetworkModel& model, const CompiledNetwork& net, SolverState& solver) {
  for (int s = 1; s <= net.NonIoItemCount; ++s) {
    Equipment& e = model.EquipmentTable[s];
    switch (e.EType) {
      case TypePipe: PreparePipe(e, model.LiquidDensity, model.LiquidViscosity, solver, s); break;
      case TypeValve: PrepareValve(e, model.LiquidDensity, solver, s); break;
      case TypePump: PreparePump(e, solver, s); break;
      default: break;
    }
  }
}

void LineariseItems(const NetworkModel& model, const CompiledNetwork& net, SolverState& solver) {
  for (int s = 1; s <= net.NonIoItemCount; ++s) {
    const Equipment& e = model.EquipmentTable[s];
    double q = std::fabs(solver.ItemFlow[s]);
    switch (e.EType) {
      case TypePipe: solver.FlowCoefficient[s] = PipeCoefficient(e, solver, s, q); break;
      case TypeValve:
        if (q == 0) q = std::sqrt(solver.FlowCoefficient[s] * ValveZeroFlowDrop);
        break;
      case TypePump: solver.FlowCoefficient[s] = PumpCoefficient(e, solver, s, q); break;
      default:
        // A slot without a pipe, valve or pump (an edit since the compile) carries nothing.
        solver.FlowCoefficient[s] = 0;
        solver.Conductance[s] = 0;
        continue;
    }
    solver.Conductance[s] = solver.FlowCoefficient[s] / q;
  }
}

double NewItemFlow(const NetworkModel& model, const CompiledNetwork& net, const SolverState& solver,
                   int s) {
  const Equipment& e = model.EquipmentTable[s];
  const double hu = solver.NodeHead[net.UpIndex[s]];
  const double hd = solver.NodeHead[net.DownIndex[s]];
  const double k = solver.FlowCoefficient[s];
  switch (e.EType) {
    case TypePipe: return FlowFromDifference(k, hu - hd, PipeFloorFlow(e));
    case TypeValve: return FlowFromDifference(k, hu - hd, 0);
    case TypePump:
      return FlowFromDifference(k, PumpBlockPressure(e) + hu - hd, PumpFloorFlow(PumpRatedFlow(e)));
    default: return 0;
  }
}

void ItemFlowFromHeads(const NetworkModel& model, const CompiledNetwork& net, SolverState& solver) {
  for (int s = 1; s <= net.NonIoItemCount; ++s)
    solver.ItemFlow[s] = NewItemFlow(model, net, solver, s);
}

double BoundaryHead(const NetworkModel& model, const SolverState& solver, int s, int n) {
  return BoundaryPressure(model.EquipmentTable[s]) +
         solver.PsiPerFoot * (model.NodeTable[n].NodeElev - solver.DatumElevation);
}

}  // namespace vorta
