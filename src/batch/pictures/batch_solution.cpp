#include "batch/pictures/batch_solution.h"

#include "platform/exit_status.h"
#include "core/check/model_check.h"
#include "core/compiler/compile_model.h"
#include "core/model/number_text.h"
#include "core/solver/solve_setup.h"

namespace vorta {

std::vector<Finding> ModelErrors(const NetworkModel& model) {
  std::vector<Finding> faults;
  for (Finding& f : CheckModel(model))
    if (f.severity == Severity::Error) faults.push_back(std::move(f));
  return faults;
}

namespace {

ExitStatus Unsolved(BatchSolution& s, std::vector<Finding> faults, std::string problem) {
  s.faults = std::move(faults);
  s.problems.push_back(std::move(problem));
  return ExitFault;
}

}  // namespace

ExitStatus SolveBatchModel(BatchSolution& s, const BatchOptions& options) {
  std::vector<Finding> faults = ModelErrors(s.model);
  std::vector<CompileNote> notes;
  s.compiled = CompileNetwork(s.model, s.net, CollectNotes(notes));
  if (!options.quiet) s.warnings = CompileWarningTexts(notes);
  if (!s.compiled)
    return Unsolved(s, std::move(faults),
                    "NOT COMPILED: " + (notes.empty() ? std::string("MODEL NOT COMPILED")
                                                      : CompileNoteText(notes.back())));
  if (std::optional<SolveProblem> p = CheckSolveReady(s.model, s.net))
    return Unsolved(s, std::move(faults), "NOT SOLVED: " + SolveProblemText(*p));
  if (std::optional<SolveProblem> p = InitialiseSolve(s.model, s.net, s.solver))
    return Unsolved(s, std::move(faults), "NOT SOLVED: " + SolveProblemText(*p));
  s.solver.IterationCount = 0;
  s.summary = RunSolve(s.model, s.net, s.solver,
                       {.tolerance = options.tolerance,
                        .maxIterations = options.maxIterations,
                        .method = options.method});
  const SolveMessage message = SolveOutcomeMessage(s.summary, s.model, s.net);
  if (s.summary.outcome == SolveOutcome::Singular || s.summary.outcome == SolveOutcome::Invalid)
    return Unsolved(s, std::move(faults), "NOT SOLVED: " + message.text + " " + message.where);
  s.solved = true;
  s.figures = ComputeDerivedFigures(s.model, s.net, s.solver, s.summary);
  s.converged = s.summary.outcome == SolveOutcome::Converged;
  if (!s.converged) {
    s.problems.push_back(message.text + " IN " + std::to_string(s.summary.iterations) +
                         " ITERATIONS, Maximum Flowrate Error = " +
                         PlainNumberText(s.solver.MaxImbalance) + " GPM at Node " + message.name);
    return ExitNotConverged;
  }
  return ExitOk;
}

}  // namespace vorta
