// The one entry for solving a compiled model: the options checked, the solve prepared
// (CheckSolveReady, InitialiseSolve) and run (RunSolve), the outcome as a Status. `vorta solve`,
// the pictures' solve, the model review's solve, every case of a study and the solve screen
// solve through it; the screen, an observer of the run, asks for the tolerance between the
// preparation and the first iteration (SolveObserver::Initialised) and continues a run
// (SolveOptions::resume).
//
//   std::vector<CompileNote> notes;
//   if (Status compiled = CompileNetwork(model, net, CollectNotes(notes)); !compiled) ...
//   SolveResult run = SolveCompiledModel(model, net, state, {.tolerance = 0.1, .maxIterations = 1000});
//   if (run.iterated) ... the heads and flows of `state` stand (converged or not)
//   run = SolveCompiledModel(model, net, state, {.tolerance = 0.01, .resume = true});  // on
#pragma once

#include <climits>

#include "core/compiler/compiled_network.h"
#include "core/model/network_model.h"
#include "core/solver/run_solve.h"
#include "core/solver/solver_state.h"
#include "core/status.h"

namespace vorta {

// The iteration count is an int: a limit above it could never be reached.
inline constexpr long MaxIterationLimit = INT_MAX;

// A tolerance a run can stop at: a positive, finite double that is not subnormal (0, a negative
// or a subnormal tolerance would always run to the iteration limit).
bool ToleranceUsable(double tolerance);

// OptionRefused with "THE TOLERANCE MUST BE A POSITIVE NUMBER" (unless the user halts the run)
// or "THE ITERATION LIMIT MUST BE 1 TO 2147483647" (a limit of 0 is none, as in SolveOptions; the
// command line never gives it), or ok.
Status CheckSolveOptions(const SolveOptions& options);

// A finished run in the Status vocabulary: ok when converged; Singular or NotConverged at the
// node, Invalid in the item or at the node, with SolveOutcomeMessage's words.
Status SolveStatus(const SolveSummary& summary, const NetworkModel& model,
                   const CompiledNetwork& net);

struct SolveResult {
  Status status;          // ok: converged
  SolveSummary summary;   // when iterated
  bool iterated = false;  // the iteration ran, so the heads and flows of the state stand
};

// Input: a model (its node records are put in compiled order, as InitialiseSolve does) and its
// compiled network; a fresh or used solver state, started over (or, with options.resume, the
// state a run of this entry left, carried on). Output: the run. A model that did not compile is
// NotReady, "MODEL NOT COMPILED"; a model that cannot start is NotReady with CheckSolveReady's or
// InitialiseSolve's problem (text and detail; about the node, for a node without its record);
// refused options are OptionRefused and nothing else is done (options the observer sets in
// Initialised are checked before the first iteration).
SolveResult SolveCompiledModel(NetworkModel& model, const CompiledNetwork& net, SolverState& state,
                               const SolveOptions& options, SolveObserver* observer = nullptr);

}  // namespace vorta
