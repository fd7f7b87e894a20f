// Everything a solve does before its first iteration: the checks that the model can be solved,
// the node records put into compiled order, the elevation datum, the inlet/outlet heads, the
// guards against undefined quotients and the start values of the items.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/compiler/compiled_network.h"
#include "core/model/network_model.h"
#include "core/solver/solver_state.h"
#include "core/status.h"

namespace vorta {

// Why a solve cannot start.

// A value of the model outside any physical range, and where it is.
struct OutOfRangeValue {
  enum Where { Liquid, Item, Node } where = Liquid;
  std::string name;      // the item's or node's name ("" for the liquid)
  std::string kind;      // "PIPE", "VALVE", "PUMP", "INLET/OUTLET" for an item
  std::string quantity;  // "DIAMETER", "NET FLOW", ...
  std::string unit;      // "IN", "GPM", ... ("" for a ratio)
  double value = 0;
  double low = 0, high = 0;  // the range a value other than 0 must lie in
};

// Input: the liquid, the items and every node record. Output: the first value outside any
// physical range, or nothing. The limits (a zero is the quotient guards' to refuse):
//   density 0.01 to 10000 lb/ft^3, viscosity 1E-6 to 1E9 cP, both positive;
//   pipe diameter 0.001 to 10000 in, length 1E-6 to 1E8 ft, relative roughness 0 to 1;
//   valve Cv 1E-6 to 1E9; pump rated flow 1E-6 to 1E9 gpm; pressures (pump curve points,
//   inlet/outlet) within +-1E6 psi; node elevation within +-1E6 ft, net flow within +-1E9 gpm.
std::optional<OutOfRangeValue> FindValueOutOfRange(const NetworkModel& model);
// Every such value, in the same order: the liquid's, each item's (a pump's curve pressures give
// one, the first outside), each node's; one per element and field.
std::vector<OutOfRangeValue> ValuesOutOfRange(const NetworkModel& model);

// The solve's refusal of such a value: NotReady, "VALUE OUT OF RANGE IN ITEM P1" (or "AT NODE
// J1", "IN THE LIQUID") with the detail "DIAMETER = 4.94066E-324 IN".
Status OutOfRangeProblem(const OutOfRangeValue& value);

// Input: the model flags and counts, the compiled structures. Output: NotReady with the first
// failed check ("MODEL NOT COMPILED", "INSUFFICIENT NODE DATA", "LIQUID DATA NOT ENTERED"), or
// ok.
Status CheckSolveReady(const NetworkModel& model, const CompiledNetwork& net);

// Input: a model that passed CheckSolveReady. Output: PsiPerFoot; node records 1..
// CompiledNodeCount in compiled order (permanently); DatumElevation; the inlet/outlet heads;
// the items' start flows and constants (PrepareItems). Returns NotReady "NO DATA FOR NODE " +
// name when a compiled node has no record, UndefinedQuotient's refusal, or the first value out
// of range; ok when the solve can iterate.
Status InitialiseSolve(NetworkModel& model, const CompiledNetwork& net, SolverState& solver);

// Input: the liquid and the pipes, valves and pumps of slots 1..NonIoItemCount. Output: NotReady
// with the text naming the first datum that would make the element equations divide by zero
// (for example "PIPE P1 HAS ZERO DIAMETER"), or ok.
Status UndefinedQuotient(const NetworkModel& model, const CompiledNetwork& net);

}  // namespace vorta
