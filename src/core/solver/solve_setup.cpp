#include "core/solver/solve_setup.h"

#include <utility>

#include "core/solver/element_equations.h"
#include "core/model/equipment_data.h"
#include "core/solver/hydraulic_constants.h"

namespace vorta {
namespace {

// The compiled structures index fixed tables; a compile never leaves them out of range, and a
// solve refuses rather than trust them if they ever are.
bool CompiledStructuresFit(const CompiledNetwork& net) {
  return net.InteriorNodeCount >= 1 && net.InteriorNodeCount <= net.CompiledNodeCount &&
         net.CompiledNodeCount <= MaxCompiledNodes && net.NonIoItemCount >= 0 &&
         net.NonIoItemCount <= MaxEquipment && net.FirstIoItem >= 1;
}

// The node records into compiled order. Returns the name of the first compiled node
// without a record, or nothing.
std::optional<std::string> OrderNodeRecords(NetworkModel& model, const CompiledNetwork& net) {
  for (int i = 1; i <= net.CompiledNodeCount; ++i) {
    int found = 0;
    for (int j = i; j <= model.NodeCount; ++j) {
      if (model.NodeTable[j].NodeName == net.CompiledNodes[i]) {
        found = j;
        break;
      }
    }
    if (found == 0) return net.CompiledNodes[i];
    std::swap(model.NodeTable[i], model.NodeTable[found]);
  }
  return std::nullopt;
}

// The lowest elevation of the compiled nodes.
double LowestElevation(const NetworkModel& model, const CompiledNetwork& net) {
  double datum = model.NodeTable[1].NodeElev;
  for (int i = 2; i <= net.CompiledNodeCount; ++i)
    if (datum > model.NodeTable[i].NodeElev) datum = model.NodeTable[i].NodeElev;
  return datum;
}

// Every inlet/outlet node's head from the inlet/outlet that names it as DnNode.
void SetBoundaryHeads(const NetworkModel& model, const CompiledNetwork& net, SolverState& solver) {
  for (int n = net.InteriorNodeCount + 1; n <= net.CompiledNodeCount; ++n)
    for (int s = net.FirstIoItem; s <= model.EquipmentCount; ++s)
      if (model.EquipmentTable[s].DnNode == net.CompiledNodes[n])
        solver.NodeHead[n] = BoundaryHead(model, solver, s, n);
}

}  // namespace

std::optional<SolveProblem> CheckSolveReady(const NetworkModel& model, const CompiledNetwork& net) {
  // Items added, deleted, retyped or reconnected since the compile need a new one.
  if (model.NotCompiled == 1 || !CompiledStructuresFit(net) || !MatchesCompiledItems(model, net))
    return SolveProblem{"MODEL NOT COMPILED"};
  if (net.CompiledNodeCount > model.NodeCount) return SolveProblem{"INSUFFICIENT NODE DATA"};
  if (model.LiquidEntered == 0) return SolveProblem{"LIQUID DATA NOT ENTERED"};
  return std::nullopt;
}

std::optional<SolveProblem> InitialiseSolve(NetworkModel& model, const CompiledNetwork& net,
                                            SolverState& solver) {
  solver.PsiPerFoot = model.LiquidDensity / SquareInchesPerSquareFoot;  // psi per ft of liquid
  if (std::optional<std::string> missing = OrderNodeRecords(model, net))
    return SolveProblem{"NO DATA FOR NODE " + *missing, 6};
  solver.DatumElevation = LowestElevation(model, net);
  SetBoundaryHeads(model, net, solver);
  if (std::string guard = UndefinedQuotient(model, net); !guard.empty()) return SolveProblem{guard};
  PrepareItems(model, net, solver);
  return std::nullopt;
}

std::string UndefinedQuotient(const NetworkModel& model, const CompiledNetwork& net) {
  bool pipes = false, valves = false;
  for (int s = 1; s <= net.NonIoItemCount; ++s) {
    pipes = pipes || model.EquipmentTable[s].EType == TypePipe;
    valves = valves || model.EquipmentTable[s].EType == TypeValve;
  }
  // Pipe constants divide by the density and the viscosity, the valve coefficient by the density.
  if ((pipes || valves) && model.LiquidDensity == 0) return "LIQUID HAS ZERO DENSITY";
  if (pipes && model.LiquidViscosity == 0) return "LIQUID HAS ZERO VISCOSITY";
  for (int s = 1; s <= net.NonIoItemCount; ++s) {
    const Equipment& e = model.EquipmentTable[s];
    switch (e.EType) {
      case TypePipe:
        if (PipeDiameter(e) == 0) return "PIPE " + e.EName + " HAS ZERO DIAMETER";
        if (PipeLength(e) == 0) return "PIPE " + e.EName + " HAS ZERO LENGTH";
        break;
      case TypePump: {
        if (PumpRatedFlow(e) == 0) return "PUMP " + e.EName + " HAS ZERO RATED FLOW";
        // The pump's K is q^2 / (P0 - P(q)); at its floor flow the curve must lose pressure.
        const double floor = PumpFloorFlow(PumpRatedFlow(e));
        const double p0 = PumpBlockPressure(e);
        if (p0 - PumpPressure(p0, PumpCurveOf(e), floor) == 0)
          return "PUMP " + e.EName + " CURVE GIVES NO LOSS";
        break;
      }
      case TypeValve:
        if (ValveCv(e) == 0) return "VALVE " + e.EName + " HAS ZERO CV";
        break;
      default: break;
    }
  }
  return {};
}

}  // namespace vorta
