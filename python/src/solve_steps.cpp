#include "solve_steps.h"

#include "binding_error.h"

namespace vorta::python {
namespace {

// The stop rule of `vorta solve MODEL`: 0.1 gpm of imbalance, 1000 iterations.
constexpr double kModelTolerance = 0.1;
constexpr int kModelIterations = 1000;

}  // namespace

hydraulics::SolveOptions OptionsFor(const NetworkHandle& h, const SolveArguments& a) {
  if (a.method && *a.method != "newton")
    throw BindingError(ErrorKind::Options,
                       "method '" + *a.method +
                           "': the module solves with the engine's Newton method ('newton', or "
                           "None for the network's own options)");
  hydraulics::SolveOptions o;
  if (h.model) {
    // A model file's network stops as `vorta solve MODEL --method newton` does: accuracy is its
    // --tolerance, the largest imbalance at a node [gpm].
    o.maxImbalance = a.accuracy.value_or(kModelTolerance);
    o.trials = a.trials.value_or(kModelIterations);
  } else {
    o.accuracy = a.accuracy;
    o.trials = a.trials;
  }
  std::string why;
  if (!o.IsValid(&why)) throw BindingError(ErrorKind::Options, why);
  return o;
}

hydraulics::Solution SolveLocked(NetworkHandle& h, const hydraulics::SolveOptions& options,
                                 hydraulics::SolveSummary& summary) {
  if (!h.solver) h.solver = std::make_shared<hydraulics::HydraulicSolver>(h.net);
  return h.solver->Solve(h.net, options, &summary);
}

void RaiseUnsolved(const hydraulics::SolveSummary& s) {
  using hydraulics::Termination;
  if (s.termination != Termination::Singular && s.termination != Termination::InvalidNetwork)
    return;
  std::string message = s.status.text.empty() ? "the network cannot be solved" : s.status.text;
  throw BindingError(ErrorKind::Solve, message, s.status.number, 0, s.status.node);
}

}  // namespace vorta::python
