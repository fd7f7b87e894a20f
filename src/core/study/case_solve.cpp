/*
 * Runs one case through edit, compile and solve, each stage starting only if the one before it
 * succeeded, and a failure ending the case with that stage's text as its message.
 */
#include "core/study/case_solve.h"

#include "core/solver/solve_compiled.h"

namespace vorta {

CaseOutcome SolveCase(const NetworkModel& base, const std::vector<EditTarget>& targets,
                      const std::vector<std::string>& labels, const std::vector<double>& values,
                      const SolveOptions& options, CaseWorkspace& ws) {
  // Starts as Failed with iterated false, so an early return has only to set the message.
  CaseOutcome outcome;
  // The model, network and solver state of the last case are replaced here, so none of its values
  // carry over.
  ws.model = base;
  ws.net = CompiledNetwork{};
  ws.solver = SolverState{};
  for (std::size_t j = 0; j < targets.size(); ++j) {
    std::string reason;
    if (!ApplyEdit(ws.model, targets[j], values[j], reason)) {
      outcome.message = labels[j] + ": " + reason;
      return outcome;
    }
  }
  ws.notes.clear();
  if (Status compiled = CompileNetwork(ws.model, ws.net, CollectNotes(ws.notes)); !compiled) {
    outcome.message = compiled.text;
    return outcome;
  }
  const SolveResult run = SolveCompiledModel(ws.model, ws.net, ws.solver, options);
  if (!run.iterated) {
    outcome.message = run.status.text;
    return outcome;
  }
  outcome.iterated = true;
  outcome.iterations = run.summary.iterations;
  if (run.status.ok()) {
    outcome.status = CaseStatus::Converged;
    return outcome;
  }
  outcome.status =
      run.status.code == StatusCode::NotConverged ? CaseStatus::NotConverged : CaseStatus::Failed;
  outcome.message = run.status.text + " " + StatusWhere(run.status);
  return outcome;
}

}  // namespace vorta
