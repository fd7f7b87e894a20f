// The Newton method of RunSolve (SolveMethod::Newton): the model converted to a Network
// (core/network/from_model.h) and solved by the network engine (hydraulics::Solve), each item by
// its own law (core/hydraulics/model_laws.h), the run stopping as soon as no interior node is out
// of balance by more than the tolerance (SolveOptions::maxImbalance of the engine).
//
// The results go back into the solver's tables as the linear method leaves them: the heads of
// the interior nodes [psi], each item's flow where its own law gives exactly the difference of
// the new heads, the imbalances of the nodes in those flows, the inlet/outlet flows and the
// linearisation at the new flows.
//
// A run that continues an earlier Newton run on the same tables (Continue Calcs) solves again
// from the start with the iterations of both: the engine's iterations depend on nothing but the
// network and the count, so it reaches exactly where the continued iterations would. An
// observer sees each phase once and is asked KeepGoing once, after the engine's run.
#pragma once

#include "core/compiler/compiled_network.h"
#include "core/model/network_model.h"
#include "core/solver/run_solve.h"
#include "core/solver/solver_state.h"

namespace vorta {

SolveSummary RunEngineNewton(const NetworkModel& model, const CompiledNetwork& net,
                             SolverState& state, const SolveOptions& options,
                             SolveObserver* observer);

}  // namespace vorta
