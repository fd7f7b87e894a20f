// The engine's one solve loop: iterations from the current flows until the stop rule, the
// iteration limit, a halt asked by the observer, or a failed iteration ends the run. The front
// ends solve through SolveCompiledModel (core/solver/solve_compiled.h), which runs these steps;
// none of them runs the iteration loop itself.
//
//   CheckSolveReady(model, net)            the model can be solved
//   InitialiseSolve(model, net, state)     start flows, datum, inlet/outlet heads
//   state.IterationCount = 0
//   RunSolve(model, net, state, options, observer)   as often as the user continues
//
// A second RunSolve on the same state continues from where the first one ended ("Continue
// Calcs"): the flows, heads and the iteration count carry on.
#pragma once

#include <string>

#include "core/compiler/compiled_network.h"
#include "core/model/network_model.h"
#include "core/solver/iteration_control.h"
#include "core/solver/solver_state.h"

namespace vorta {

// How each iteration solves the network. Linear: every item's law replaced by the straight line
// through the origin and its current operating point, a 32-bit nodal matrix (RunIteration); the
// method of the interactive solve. Newton: the network engine (hydraulics::Solve) on the model
// converted to a Network, each iteration the laws' tangents at the current flows and a sparse
// LDL^T factorisation; stops as soon as the imbalance is within the tolerance
// (core/solver/engine_newton.h).
enum class SolveMethod { Linear, Newton };

// "linear" / "newton", as the command line and the JSON document name them.
const char* SolveMethodName(SolveMethod method);

struct SolveOptions {
  double tolerance = 0.1;  // gpm: the run stops once no interior node is out of balance by more
  long maxIterations = 0;  // iterations of this run at most; 0: no limit
  SolveMethod method = SolveMethod::Linear;
  // Read by SolveCompiledModel (core/solver/solve_compiled.h), not by RunSolve:
  // go on from where the last run on the state ended ("Continue Calcs"): no checks and no start
  // values, the flows, heads and iteration count carry on;
  bool resume = false;
  // the run's user halts it (the solve screen's H key), so any tolerance is taken as typed, 0
  // and negative ones included (such a run stops only when halted, or at an imbalance of
  // exactly 0 from the ninth iteration on).
  bool userHalts = false;
};

enum class SolveOutcome {
  Converged,     // within the tolerance by the stop rule
  Halted,        // the observer asked to halt; the last iteration's results stand
  NotConverged,  // the iteration limit was reached first; the last iteration's results stand
  Singular,      // no usable pivot at `node`; heads and flows as before the failed iteration
  Invalid,       // a value came out NaN or infinite in `item` (or at `node` when item is 0)
};

struct SolveSummary {
  SolveOutcome outcome = SolveOutcome::NotConverged;
  int iterations = 0;        // IterationCount when the run ended (counted over continued runs)
  double maxImbalance = 0;   // gpm, largest imbalance of an interior node
  int maxImbalanceNode = 0;  // compiled node holding it
  int node = 0;              // compiled node of a Singular or Invalid outcome
  int item = 0;              // equipment slot of an Invalid outcome
};

// What a front end sees of a run. Every hook has a default that does nothing, so an observer
// names only what it shows.
class SolveObserver {
 public:
  virtual ~SolveObserver() = default;
  // SolveCompiledModel only: the model can be solved; its start values are set next.
  virtual void Initialising() {}
  // SolveCompiledModel only: the start values are set; the first iteration comes next, with
  // `options` as the front end leaves them (the solve screen asks for the tolerance here).
  virtual void Initialised(SolveOptions& /*options*/) {}
  // Before each step of an iteration.
  virtual void Phase(IterationPhase) {}
  // After an iteration that succeeded, before the stop rule: false halts the run there.
  virtual bool KeepGoing() { return true; }
  // After the stop rule, for an iteration the run goes on from (the decision is
  // ShowErrorAndContinue or ContinueQuietly).
  virtual void Progress(const SolverState&, StopDecision) {}
};

// Input: a solve prepared by InitialiseSolve, FlowTolerance and IterationCount as they stand.
// Output: the run's summary; FlowTolerance is set to options.tolerance.
SolveSummary RunSolve(const NetworkModel& model, const CompiledNetwork& net, SolverState& state,
                      const SolveOptions& options, SolveObserver* observer = nullptr);

// How a failed or unfinished run is worded, the same for every front end: "SINGULAR SYSTEM",
// "CALCULATION FAILED", "NOT CONVERGED"; `where` names the culprit ("AT NODE J1", "IN ITEM
// P3"), `kind` says what it is ("node", "item"), `name` is its name. Empty for Converged and
// Halted.
struct SolveMessage {
  std::string text;
  std::string where;
  std::string kind;
  std::string name;
};
SolveMessage SolveOutcomeMessage(const SolveSummary& summary, const NetworkModel& model,
                                 const CompiledNetwork& net);

}  // namespace vorta
