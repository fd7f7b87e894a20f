#include "core/solver/solve_setup.h"

#include <cmath>
#include <cstdio>
#include <optional>
#include <utility>

#include "core/solver/element_equations.h"
#include "core/model/equipment_data.h"
#include "core/solver/hydraulic_constants.h"

namespace vorta {
namespace {

// Why a solve cannot start, and a value it names.
Status NotReady(std::string text, std::string detail = {}) {
  return {.code = StatusCode::NotReady, .text = std::move(text), .detail = std::move(detail)};
}

// The compiled structures index fixed tables; a compile never leaves them out of range, and a
// solve refuses rather than trust them if they ever are.
bool CompiledStructuresFit(const CompiledNetwork& net) {
  // Together these keep both 1..InteriorNodeCount and the boundary nodes after it within
  // MaxCompiledNodes, and the item loops within the equipment table.
  return net.InteriorNodeCount >= 1 && net.InteriorNodeCount <= net.CompiledNodeCount &&
         net.CompiledNodeCount <= MaxCompiledNodes && net.NonIoItemCount >= 0 &&
         net.NonIoItemCount <= MaxEquipment && net.FirstIoItem >= 1;
}

// The node records into compiled order. Returns the name of the first compiled node
// without a record, or nothing.
std::optional<std::string> OrderNodeRecords(NetworkModel& model, const CompiledNetwork& net) {
  // Records 1..i-1 are already in place, so the search starts at i. With compiled order A, B, C
  // and records C, A, B, the first swap gives A, C, B and the second A, B, C. Records of nodes
  // that were not compiled end up behind the compiled ones.
  for (int i = 1; i <= net.CompiledNodeCount; ++i) {
    int found = 0;
    for (int j = i; j <= model.NodeCount; ++j) {
      if (model.NodeTable[j].NodeName == net.CompiledNodes[i]) {
        found = j;
        break;
      }
    }
    // Swaps made so far remain, so the records can be left partly reordered; none is lost.
    if (found == 0) return net.CompiledNodes[i];
    std::swap(model.NodeTable[i], model.NodeTable[found]);
  }
  return std::nullopt;
}

// The lowest elevation of the compiled nodes.
double LowestElevation(const NetworkModel& model, const CompiledNetwork& net) {
  // Reads the records by compiled index, so OrderNodeRecords must have run.
  double datum = model.NodeTable[1].NodeElev;
  for (int i = 2; i <= net.CompiledNodeCount; ++i)
    if (datum > model.NodeTable[i].NodeElev) datum = model.NodeTable[i].NodeElev;
  return datum;
}

// Every inlet/outlet node's head from the inlet/outlet that names it as DnNode.
void SetBoundaryHeads(const NetworkModel& model, const CompiledNetwork& net, SolverState& solver) {
  // The scan does not stop at a match: if several inlets/outlets name the same node, the one in
  // the highest slot sets its head.
  for (int n = net.InteriorNodeCount + 1; n <= net.CompiledNodeCount; ++n)
    for (int s = net.FirstIoItem; s <= model.EquipmentCount; ++s)
      if (model.EquipmentTable[s].DnNode == net.CompiledNodes[n])
        solver.NodeHead[n] = BoundaryHead(model, solver, s, n);
}

}  // namespace

Status CheckSolveReady(const NetworkModel& model, const CompiledNetwork& net) {
  // Items added, deleted, retyped or reconnected since the compile need a new one.
  if (model.NotCompiled == 1 || !CompiledStructuresFit(net) || !MatchesCompiledItems(model, net))
    return NotReady("MODEL NOT COMPILED");
  if (net.CompiledNodeCount > model.NodeCount) return NotReady("INSUFFICIENT NODE DATA");
  if (model.LiquidEntered == 0) return NotReady("LIQUID DATA NOT ENTERED");
  return {};
}

Status InitialiseSolve(NetworkModel& model, const CompiledNetwork& net, SolverState& solver) {
  solver.PsiPerFoot = model.LiquidDensity / SquareInchesPerSquareFoot;  // psi per ft of liquid
  if (std::optional<std::string> missing = OrderNodeRecords(model, net)) {
    Status problem = NotReady("NO DATA FOR NODE " + *missing);
    problem.node = *missing;
    problem.place = StatusPlace::Node;
    return problem;
  }
  solver.DatumElevation = LowestElevation(model, net);
  SetBoundaryHeads(model, net, solver);
  if (Status guard = UndefinedQuotient(model, net); !guard) return guard;
  if (std::optional<OutOfRangeValue> range = FindValueOutOfRange(model))
    return OutOfRangeProblem(*range);
  PrepareItems(model, net, solver);
  return {};
}

namespace {

// One value's limits: a positive quantity lies within [low, high]; a signed one within
// [-high, high] (low is 0 then). Zero is always let through: the quotient guards see to it.
struct Limit {
  const char* name;
  const char* unit;
  double low;
  double high;
  bool positive;
};

constexpr Limit kDensity{"DENSITY", "LB/FT3", 0.01, 1e4, true};
constexpr Limit kViscosity{"VISCOSITY", "CP", 1e-6, 1e9, true};
constexpr Limit kDiameter{"DIAMETER", "IN", 1e-3, 1e4, true};
constexpr Limit kLength{"LENGTH", "FT", 1e-6, 1e8, true};
constexpr Limit kRoughness{"REL. ROUGHNESS", "", 0, 1, true};
constexpr Limit kCv{"CV", "", 1e-6, 1e9, true};
constexpr Limit kRatedFlow{"RATED FLOW", "GPM", 1e-6, 1e9, true};
constexpr Limit kPressure{"PRESSURE", "PSI", 0, 1e6, false};
constexpr Limit kElevation{"ELEVATION", "FT", 0, 1e6, false};
constexpr Limit kNetFlow{"NET FLOW", "GPM", 0, 1e9, false};

// NaN fails every comparison here and so counts as outside, as does an infinity. A diameter of -2
// or 0.0005 is refused, while a pressure of -50 passes because only its magnitude is limited.
bool Within(double value, const Limit& limit) {
  if (value == 0) return true;
  if (limit.positive) return value >= limit.low && value <= limit.high;
  return std::fabs(value) <= limit.high;
}

}  // namespace

std::vector<OutOfRangeValue> ValuesOutOfRange(const NetworkModel& model) {
  std::vector<OutOfRangeValue> found;
  auto check = [&](double value, const Limit& limit, OutOfRangeValue::Where where,
                   const std::string& name, const char* kind) {
    if (Within(value, limit)) return;
    const double low = limit.positive ? limit.low : -limit.high;
    found.push_back({where, name, kind, limit.name, limit.unit, value, low, limit.high});
  };
  const auto liquid = OutOfRangeValue::Liquid;
  check(model.LiquidDensity, kDensity, liquid, "", "");
  check(model.LiquidViscosity, kViscosity, liquid, "", "");
  const auto item = OutOfRangeValue::Item;
  for (int s = 1; s <= model.EquipmentCount && s <= MaxEquipment; ++s) {
    const Equipment& e = model.EquipmentTable[s];
    switch (e.EType) {
      case TypePipe:
        check(PipeDiameter(e), kDiameter, item, e.EName, "PIPE");
        check(PipeLength(e), kLength, item, e.EName, "PIPE");
        check(PipeRoughnessRatio(e), kRoughness, item, e.EName, "PIPE");
        break;
      case TypeValve: check(ValveCv(e), kCv, item, e.EName, "VALVE"); break;
      case TypePump:
        // One finding for the curve's pressures, the first outside; then the rated flow.
        for (double pressure : {PumpBlockPressure(e), PumpPressureAtHalfFlow(e),
                                PumpPressureAtRatedFlow(e), PumpPressureAtOneAndHalfFlow(e)}) {
          const std::size_t before = found.size();
          check(pressure, kPressure, item, e.EName, "PUMP");
          if (found.size() != before) break;
        }
        check(PumpRatedFlow(e), kRatedFlow, item, e.EName, "PUMP");
        break;
      case TypeInOut: check(BoundaryPressure(e), kPressure, item, e.EName, "INLET/OUTLET"); break;
      default: break;
    }
  }
  for (int n = 1; n <= model.NodeCount && n <= MaxNodes; ++n) {
    const Node& node = model.NodeTable[n];
    check(node.NodeElev, kElevation, OutOfRangeValue::Node, node.NodeName, "");
    check(node.NetFlow, kNetFlow, OutOfRangeValue::Node, node.NodeName, "");
  }
  return found;
}

std::optional<OutOfRangeValue> FindValueOutOfRange(const NetworkModel& model) {
  std::vector<OutOfRangeValue> all = ValuesOutOfRange(model);
  if (all.empty()) return std::nullopt;
  return std::move(all.front());
}

Status OutOfRangeProblem(const OutOfRangeValue& v) {
  std::string where;
  switch (v.where) {
    case OutOfRangeValue::Liquid: where = "IN THE LIQUID"; break;
    case OutOfRangeValue::Item: where = "IN ITEM " + v.name; break;
    case OutOfRangeValue::Node: where = "AT NODE " + v.name; break;
  }
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.6G", v.value);
  std::string detail = v.quantity + " = " + buf;
  if (!v.unit.empty()) detail += " " + v.unit;
  return NotReady("VALUE OUT OF RANGE " + where, detail);
}

Status UndefinedQuotient(const NetworkModel& model, const CompiledNetwork& net) {
  bool pipes = false, valves = false;
  for (int s = 1; s <= net.NonIoItemCount; ++s) {
    pipes = pipes || model.EquipmentTable[s].EType == TypePipe;
    valves = valves || model.EquipmentTable[s].EType == TypeValve;
  }
  // Pipe constants divide by the density and the viscosity, the valve coefficient by the density.
  if ((pipes || valves) && model.LiquidDensity == 0) return NotReady("LIQUID HAS ZERO DENSITY");
  if (pipes && model.LiquidViscosity == 0) return NotReady("LIQUID HAS ZERO VISCOSITY");
  for (int s = 1; s <= net.NonIoItemCount; ++s) {
    const Equipment& e = model.EquipmentTable[s];
    switch (e.EType) {
      case TypePipe:
        if (PipeDiameter(e) == 0) return NotReady("PIPE " + e.EName + " HAS ZERO DIAMETER");
        if (PipeLength(e) == 0) return NotReady("PIPE " + e.EName + " HAS ZERO LENGTH");
        break;
      case TypePump: {
        if (PumpRatedFlow(e) == 0) return NotReady("PUMP " + e.EName + " HAS ZERO RATED FLOW");
        // The pump's K is q^2 / (P0 - P(q)); at its floor flow the curve must lose pressure.
        const double floor = PumpFloorFlow(PumpRatedFlow(e));
        const double p0 = PumpBlockPressure(e);
        if (p0 - PumpPressure(p0, PumpCurveOf(e), floor) == 0)
          return NotReady("PUMP " + e.EName + " CURVE GIVES NO LOSS");
        break;
      }
      case TypeValve:
        if (ValveCv(e) == 0) return NotReady("VALVE " + e.EName + " HAS ZERO CV");
        break;
      default: break;
    }
  }
  return {};
}

}  // namespace vorta
