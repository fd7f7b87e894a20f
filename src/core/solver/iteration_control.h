// One iteration of the solve (linearise, fill, solve, update, largest imbalance) and the rule
// that decides after each iteration whether the run goes on. The solve window and the batch
// command both drive their loops with these.
#pragma once

#include <functional>

#include "core/compiler/compiled_network.h"
#include "core/model/network_model.h"
#include "core/solver/solver_state.h"

namespace vorta {

// The steps of an iteration, reported before each so that a screen can show its status line.
enum class IterationPhase { Linearising, Filling, Solving, Solved };
using PhaseReport = std::function<void(IterationPhase)>;

enum class IterationOutcome {
  Done,      // new heads, flows, imbalances and MaxImbalance
  Singular,  // no usable pivot: SingularNode names the column; heads and flows unchanged
  Invalid,   // a conductance, head, flow or imbalance came out NaN or infinite: InvalidItem or
             // InvalidNode names it; heads, flows and imbalances are as before the iteration
};

// Input: a solve prepared by InitialiseSolve (or a finished iteration). Output: IterationCount
// one higher and the results of one linearise-fill-solve-update cycle; `report`, when given, is
// called before each step.
IterationOutcome RunIteration(const NetworkModel& model, const CompiledNetwork& net,
                              SolverState& solver, const PhaseReport& report = {});

// Input: NodeImbalance of the interior nodes. Output: MaxImbalance, the largest magnitude, and
// MaxImbalanceNode, the first node holding it (unchanged when every imbalance is 0).
void FindMaxImbalance(const CompiledNetwork& net, SolverState& solver);

enum class StopDecision {
  ShowErrorAndContinue,  // above the tolerance: show the error, iterate again
  ContinueQuietly,       // an exact balance before the ninth iteration: iterate, show nothing
  Stop,                  // within the tolerance: the run stops
};

// Input: the largest imbalance and tolerance [gpm] and the iterations done. Output: what follows
// an iteration that was not halted.
StopDecision AfterIteration(double maxImbalance, double tolerance, int iterationCount);

}  // namespace vorta
