// Everything a solve does before its first iteration: the checks that the model can be solved,
// the node records put into compiled order, the elevation datum, the inlet/outlet heads, the
// guards against undefined quotients and the start values of the items.
#pragma once

#include <optional>
#include <string>

#include "core/compiler/compiled_network.h"
#include "core/model/network_model.h"
#include "core/solver/solver_state.h"

namespace vorta {

// Why a solve cannot start, as the solve window shows it on row 2.
struct SolveProblem {
  std::string text;
  int column = 0;  // 0: centred; otherwise printed from this window column
};

// Input: the model flags and counts, the compiled structures. Output: the first failed check
// ("MODEL NOT COMPILED", "INSUFFICIENT NODE DATA", "LIQUID DATA NOT ENTERED"), or nothing.
std::optional<SolveProblem> CheckSolveReady(const NetworkModel& model, const CompiledNetwork& net);

// Input: a model that passed CheckSolveReady. Output: PsiPerFoot; node records 1..
// CompiledNodeCount in compiled order (permanently); DatumElevation; the inlet/outlet heads;
// the items' start flows and constants (PrepareItems). Returns "NO DATA FOR NODE " + name when a
// compiled node has no record, or the guard message of an item whose data leave a quotient
// undefined; nothing when the solve can iterate.
std::optional<SolveProblem> InitialiseSolve(NetworkModel& model, const CompiledNetwork& net,
                                            SolverState& solver);

// Input: the liquid and the pipes, valves and pumps of slots 1..NonIoItemCount. Output: the
// message naming the first datum that would make the element equations divide by zero (for
// example "PIPE P1 HAS ZERO DIAMETER"), or an empty text.
std::string UndefinedQuotient(const NetworkModel& model, const CompiledNetwork& net);

}  // namespace vorta
