/*
 * Solves one case of a sweep: copies the base model, applies the edits, compiles, checks, prepares
 * and iterates. A stage that fails ends the case with a message, and the workspace keeps the
 * tables for the caller to read.
 */
#include "core/study/case_solve.h"

#include "core/solver/solve_setup.h"

namespace vorta {

CaseOutcome SolveCase(const NetworkModel& base, const std::vector<EditTarget>& targets,
                      const std::vector<std::string>& labels, const std::vector<double>& values,
                      const SolveOptions& options, CaseWorkspace& ws) {
  CaseOutcome outcome;
  // Edits and InitialiseSolve both change the model, so each case starts from a fresh copy;
  // otherwise one case would leak into the next.
  ws.model = base;
  ws.net = CompiledNetwork{};
  ws.solver = SolverState{};
  for (std::size_t j = 0; j < targets.size(); ++j) {
    std::string reason;
    // Labels and values run parallel to the targets and must be at least as long.
    if (!ApplyEdit(ws.model, targets[j], values[j], reason)) {
      outcome.message = labels[j] + ": " + reason;
      return outcome;
    }
  }
  ws.notes.clear();
  if (!CompileNetwork(ws.model, ws.net, CollectNotes(ws.notes))) {
    outcome.message = ws.notes.empty() ? "MODEL NOT COMPILED" : CompileNoteText(ws.notes.back());
    return outcome;
  }
  std::optional<SolveProblem> problem = CheckSolveReady(ws.model, ws.net);
  // InitialiseSolve requires a model that passed CheckSolveReady, so it runs only if that found no
  // problem.
  if (!problem) problem = InitialiseSolve(ws.model, ws.net, ws.solver);
  if (problem) {
    outcome.message = problem->text;
    return outcome;
  }
  ws.solver.IterationCount = 0;
  const SolveSummary summary = RunSolve(ws.model, ws.net, ws.solver, options);
  outcome.iterated = true;
  outcome.iterations = summary.iterations;
  if (summary.outcome == SolveOutcome::Converged) {
    outcome.status = CaseStatus::Converged;
    return outcome;
  }
  const SolveMessage message = SolveOutcomeMessage(summary, ws.model, ws.net);
  outcome.status =
      summary.outcome == SolveOutcome::NotConverged ? CaseStatus::NotConverged : CaseStatus::Failed;
  outcome.message = message.text + " " + message.where;
  return outcome;
}

}  // namespace vorta
