/*
 * Takes a compiled model through option check, readiness check, start values and the iteration
 * loop, and reports the ending as a Status. A Status tests true when ok, so each step that refuses
 * returns early with iterated still false. A resumed run skips the preparation and relies on what
 * the previous run left in the state.
 */
#include "core/solver/solve_compiled.h"

#include <cfloat>
#include <cmath>
#include <optional>

#include "core/solver/solve_setup.h"

namespace vorta {
bool ToleranceUsable(double tolerance) { return std::isfinite(tolerance) && tolerance >= DBL_MIN; }

Status CheckSolveOptions(const SolveOptions& options) {
  if (!options.userHalts && !ToleranceUsable(options.tolerance))
    return {.code = StatusCode::OptionRefused, .text = "THE TOLERANCE MUST BE A POSITIVE NUMBER"};
  if (options.maxIterations < 0 || options.maxIterations > MaxIterationLimit)
    return {.code = StatusCode::OptionRefused,
            .text = "THE ITERATION LIMIT MUST BE 1 TO 2147483647"};
  return {};
}

Status SolveStatus(const SolveSummary& summary, const NetworkModel& model,
                   const CompiledNetwork& net) {
  const SolveMessage message = SolveOutcomeMessage(summary, model, net);
  Status status{.text = message.text};
  const bool item = message.kind == "item";
  (item ? status.element : status.node) = message.name;
  // Provisional for Converged and Halted, whose message is empty: the switch returns a fresh
  // Status for them and drops this place.
  status.place = item ? StatusPlace::Element : StatusPlace::Node;
  switch (summary.outcome) {
    case SolveOutcome::Converged: return {};
    case SolveOutcome::Halted: return {.code = StatusCode::Halted};
    case SolveOutcome::NotConverged: status.code = StatusCode::NotConverged; break;
    case SolveOutcome::Singular: status.code = StatusCode::Singular; break;
    case SolveOutcome::Invalid: status.code = StatusCode::Invalid; break;
  }
  return status;
}

SolveResult SolveCompiledModel(NetworkModel& model, const CompiledNetwork& net, SolverState& state,
                               const SolveOptions& options, SolveObserver* observer) {
  SolveResult run;
  if (Status refused = CheckSolveOptions(options); !refused) {
    run.status = refused;
    return run;
  }
  // A copy, because the observer may change the options while the caller's stay const.
  SolveOptions runOptions = options;
  if (!options.resume) {
    Status ready = CheckSolveReady(model, net);
    if (ready) {
      if (observer) observer->Initialising();
      ready = InitialiseSolve(model, net, state);
    }
    if (!ready) {
      run.status = ready;
      return run;
    }
    if (observer) {
      observer->Initialised(runOptions);
      // Checked again since the observer may have edited them; a refusal here comes after the
      // start values have already been written to the state.
      if (Status refused = CheckSolveOptions(runOptions); !refused) {
        run.status = refused;
        return run;
      }
    }
    // Reset only for a fresh start, since the stop rule reads this count and a resumed run must
    // carry it on.
    state.IterationCount = 0;
  }
  run.summary = RunSolve(model, net, state, runOptions, observer);
  // Set for failed runs too, so it says that the loop was entered, not that it converged.
  run.iterated = true;
  run.status = SolveStatus(run.summary, model, net);
  return run;
}

}  // namespace vorta
