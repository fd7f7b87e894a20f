#include "core/results/derived_figures.h"

#include <cmath>
#include <numbers>

#include "core/model/equipment_data.h"
#include "core/printed_reports/reported_values.h"

namespace vorta {
namespace {

// The pipe law's constants, as the element equations write them: the Reynolds number reported is
// the one the law's floor is set by.
constexpr double ReynoldsPerGpm = 50.6;   // Re = 50.6 Q rho / (d mu), Q gpm, d in
constexpr double FloorFlowFactor = 98.8;  // 98.8 d mu / rho: the flow at Re = 5000

// A pump's duty counts as on its curve from 0 to 150 % of the rated flow: the four pressures
// given span that range, and the cubic through them is extrapolated beyond it.
constexpr double CurveEndPercent = 150;
constexpr double PumpFloorFraction = 0.1;

PipeFigures PipeFiguresOf(const Equipment& e, double flow, double k, double headLoss,
                          const NetworkModel& model, double psiPerFoot) {
  const double d = PipeDiameter(e), length = PipeLength(e);
  const double rho = model.LiquidDensity, mu = model.LiquidViscosity;
  PipeFigures p;
  p.diameter = d;
  p.length = length;
  p.velocity = PipeVelocity(flow, d);
  p.reynolds = PipeReynolds(flow, d, rho, mu);
  p.frictionFactor = PipeFrictionFactorOf(k, PipeFrictionScale(e));
  p.headLossPsi = headLoss;
  p.headLossFt = headLoss / psiPerFoot;
  p.headLossPsiPer1000Ft = headLoss * 1000 / length;
  p.headLossFtPer1000Ft = p.headLossFt * 1000 / length;
  p.floorFlow = PipeFloorFlowOf(d, rho, mu);
  p.belowFloor = std::fabs(flow) < p.floorFlow;
  return p;
}

PumpFigures PumpFiguresOf(const Equipment& e, double flow, double rise, double psiPerFoot) {
  const double rated = PumpRatedFlow(e);
  PumpFigures p;
  p.pressureRise = rise;
  p.head = rise / psiPerFoot;
  p.percentOfRated = 100 * flow / rated;
  p.offCurve = !(p.percentOfRated >= 0 && p.percentOfRated <= CurveEndPercent);
  p.floorFlow = PumpFloorFraction * rated;
  p.belowFloor = std::fabs(flow) < p.floorFlow;
  return p;
}

}  // namespace

double PipeVelocity(double flow, double d) {
  // 1 gal = 231 in^3 and 1 min = 60 s give in^3/s; over the area pi d^2 / 4 [in^2] and 12 in/ft:
  // v = Q x 231 x 4 / (60 x 12 x pi d^2) = 77 Q / (60 pi d^2).
  return 77 * flow / (60 * std::numbers::pi * (d * d));
}

double PipeReynolds(double flow, double d, double density, double viscosity) {
  return ReynoldsPerGpm * std::fabs(flow) * density / (d * viscosity);
}

double PipeFloorFlowOf(double d, double density, double viscosity) {
  return FloorFlowFactor * d * viscosity / density;
}

double PipeFrictionFactorOf(double k, double d4) {
  // K = ln(x)^2 x D4 with Swamee-Jain f = 0.25 / log10(x)^2 = 0.25 (ln 10)^2 / ln(x)^2, so
  // f = 0.25 (ln 10)^2 D4 / K.
  return 0.25 * (std::numbers::ln10 * std::numbers::ln10) * d4 / k;
}

DerivedFigures ComputeDerivedFigures(const NetworkModel& model, const CompiledNetwork& net,
                                     const SolverState& solver, const SolveSummary& summary) {
  DerivedFigures f;
  RunFigures& run = f.run;
  run.outcome = summary.outcome;
  run.converged = summary.outcome == SolveOutcome::Converged;
  run.iterations = summary.iterations;
  run.maxImbalance = summary.maxImbalance;
  run.maxImbalanceNode = summary.maxImbalanceNode;
  if (summary.maxImbalanceNode >= 0 && summary.maxImbalanceNode <= MaxCompiledNodes)
    run.maxImbalanceNodeName = net.CompiledNodes[summary.maxImbalanceNode];
  run.tolerance = solver.FlowTolerance;
  run.liquidName = model.LiquidName;
  run.density = model.LiquidDensity;
  run.viscosity = model.LiquidViscosity;
  run.psiPerFoot = solver.PsiPerFoot;
  run.datumElevation = solver.DatumElevation;
  const double psiPerFoot = solver.PsiPerFoot;

  f.items.reserve(static_cast<std::size_t>(model.EquipmentCount));
  for (int s = 1; s <= model.EquipmentCount; ++s) {
    const Equipment& e = model.EquipmentTable[s];
    ItemFigures item;
    item.slot = s;
    item.type = e.EType;
    item.name = e.EName;
    item.up = e.UpNode;
    item.dn = e.DnNode;
    item.flow = solver.ItemFlow[s];
    const int up = net.UpIndex[s], dn = net.DownIndex[s];
    item.dnPressure = NodePressure(model, solver, dn);
    if (e.EType != TypeInOut) item.upPressure = NodePressure(model, solver, up);
    const double headDrop = solver.NodeHead[up] - solver.NodeHead[dn];
    switch (e.EType) {
      case TypePipe:
        item.pipe =
            PipeFiguresOf(e, item.flow, solver.FlowCoefficient[s], headDrop, model, psiPerFoot);
        break;
      case TypeValve: item.valve = ValveFigures{headDrop}; break;
      case TypePump: item.pump = PumpFiguresOf(e, item.flow, -headDrop, psiPerFoot); break;
      default: break;
    }
    f.items.push_back(std::move(item));
  }

  f.nodes.reserve(static_cast<std::size_t>(net.CompiledNodeCount));
  for (int k = 1; k <= net.CompiledNodeCount; ++k) {
    NodeFigures node;
    node.index = k;
    node.name = net.CompiledNodes[k];
    node.interior = k <= net.InteriorNodeCount;
    node.elevation = model.NodeTable[k].NodeElev;
    node.headPsi = solver.NodeHead[k];
    node.headFt = solver.NodeHead[k] / psiPerFoot;
    node.pressure = NodePressure(model, solver, k);
    if (node.interior) {
      node.netFlow = model.NodeTable[k].NetFlow;
      node.imbalance = solver.NodeImbalance[k];
    } else {
      // The update leaves a boundary node's imbalance holding what its inlet/outlet carries.
      node.netFlow = solver.NodeImbalance[k];
    }
    f.nodes.push_back(std::move(node));
  }
  return f;
}

}  // namespace vorta
