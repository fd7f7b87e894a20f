/*
 * Runs solver iterations on the caller's state until one fails, the observer halts, the stop rule
 * is met or the limit is used up, then condenses the ending into a summary that can be put into
 * words. The Newton method leaves before the loop and hands its whole run to the network engine.
 * The state must already be prepared, and its iteration count is not reset here, which is what
 * lets a second call continue the first.
 */
#include "core/solver/run_solve.h"

#include "core/solver/engine_newton.h"

namespace vorta {
namespace {

// Holds the observer unowned and calls it without a null check, so it is built only for a non-null
// observer that outlives the run.
class PhaseRelay {
 public:
  explicit PhaseRelay(SolveObserver* observer) : observer_(observer) {}
  void operator()(IterationPhase phase) const { observer_->Phase(phase); }

 private:
  SolveObserver* observer_;
};

SolveSummary Summary(SolveOutcome outcome, const SolverState& state) {
  SolveSummary summary;
  summary.outcome = outcome;
  summary.iterations = state.IterationCount;
  summary.maxImbalance = state.MaxImbalance;
  summary.maxImbalanceNode = state.MaxImbalanceNode;
  return summary;
}

}  // namespace

SolveSummary RunSolve(const NetworkModel& model, const CompiledNetwork& net, SolverState& state,
                      const SolveOptions& options, SolveObserver* observer) {
  if (options.method == SolveMethod::Newton)
    return RunEngineNewton(model, net, state, options, observer);
  state.FlowTolerance = options.tolerance;
  const PhaseReport report = observer ? PhaseReport(PhaseRelay(observer)) : PhaseReport();
  // The limit counts this call's iterations, not the state's running total: entering at
  // IterationCount 12 with a limit of 5, the run ends at 17 at the latest.
  for (long done = 0; options.maxIterations == 0 || done < options.maxIterations; ++done) {
    const IterationOutcome outcome = RunIteration(model, net, state, report);
    switch (outcome) {
      case IterationOutcome::Singular: {
        SolveSummary summary = Summary(SolveOutcome::Singular, state);
        summary.node = state.SingularNode;
        return summary;
      }
      case IterationOutcome::Invalid: {
        SolveSummary summary = Summary(SolveOutcome::Invalid, state);
        summary.item = state.InvalidItem;
        // A faulty item takes precedence and leaves the node 0, matching SolveOutcomeMessage,
        // which tests the item first.
        summary.node = state.InvalidItem != 0 ? 0 : state.InvalidNode;
        return summary;
      }
      // Leaves only the switch; the loop body goes on to the halt and stop checks.
      case IterationOutcome::Done: break;
    }
    // Asked before the stop rule, so a halt is reported as Halted even when this iteration would
    // have converged.
    if (observer && !observer->KeepGoing()) return Summary(SolveOutcome::Halted, state);
    const StopDecision decision =
        AfterIteration(state.MaxImbalance, state.FlowTolerance, state.IterationCount);
    if (decision == StopDecision::Stop) return Summary(SolveOutcome::Converged, state);
    if (observer) observer->Progress(state, decision);
  }
  return Summary(SolveOutcome::NotConverged, state);
}

const char* SolveMethodName(SolveMethod method) {
  return method == SolveMethod::Newton ? "newton" : "linear";
}

SolveMessage SolveOutcomeMessage(const SolveSummary& summary, const NetworkModel& model,
                                 const CompiledNetwork& net) {
  auto atNode = [&net](std::string text, int node) {
    const std::string& name = net.CompiledNodes[node];
    return SolveMessage{std::move(text), "AT NODE " + name, "node", name};
  };
  switch (summary.outcome) {
    case SolveOutcome::Converged:
    case SolveOutcome::Halted: return {};
    case SolveOutcome::NotConverged: return atNode("NOT CONVERGED", summary.maxImbalanceNode);
    case SolveOutcome::Singular: return atNode("SINGULAR SYSTEM", summary.node);
    case SolveOutcome::Invalid:
      if (summary.item != 0) {
        const std::string& name = model.EquipmentTable[summary.item].EName;
        return {"CALCULATION FAILED", "IN ITEM " + name, "item", name};
      }
      return atNode("CALCULATION FAILED", summary.node);
  }
  return {};
}

}  // namespace vorta
