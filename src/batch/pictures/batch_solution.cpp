/*
 * Takes a loaded model through review, compilation and solution, recording in the BatchSolution
 * how far it got. Stages that end without usable results leave through Unsolved, which stores the
 * review's errors and one problem line. A run that ends unconverged keeps its results and derived
 * figures, and adds a problem of its own. The caller passes a fresh BatchSolution, since flags are
 * not reset and problems are appended.
 */
#include "batch/pictures/batch_solution.h"

#include "platform/exit_status.h"
#include "core/check/model_check.h"
#include "core/compiler/compile_model.h"
#include "core/model/number_text.h"
#include "batch/common/batch_options.h"
#include "core/solver/solve_compiled.h"

namespace vorta {

// Keeps the findings of severity Error and drops the milder ones; the result is empty for a model
// without errors.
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
  // Held locally and stored in s only through Unsolved, so a solved model, converged or not,
  // leaves s.faults as it was.
  std::vector<Finding> faults = ModelErrors(s.model);
  std::vector<CompileNote> notes;
  const Status compiled = CompileNetwork(s.model, s.net, CollectNotes(notes));
  s.compiled = compiled.ok();
  if (!options.quiet) s.warnings = CompileWarningTexts(notes);
  if (!compiled) return Unsolved(s, std::move(faults), "NOT COMPILED: " + compiled.text);
  const SolveResult run = SolveCompiledModel(s.model, s.net, s.solver, SolveOptionsOf(options));
  // No iteration took place, so the summary is not copied and s.summary keeps its initial values.
  if (!run.iterated) return Unsolved(s, std::move(faults), "NOT SOLVED: " + StatusText(run.status));
  s.summary = run.summary;
  // Here iterations did run, so the summary is kept, but solved stays false and no figures are
  // computed.
  if (run.status.code == StatusCode::Singular || run.status.code == StatusCode::Invalid)
    return Unsolved(s, std::move(faults),
                    "NOT SOLVED: " + run.status.text + " " + StatusWhere(run.status));
  // Set before convergence is known: an unconverged run still has results to show, and its exit
  // status tells the difference.
  s.solved = true;
  s.figures = ComputeDerivedFigures(s.model, s.net, s.solver, s.summary);
  s.converged = run.status.ok();
  if (!s.converged) {
    s.problems.push_back(
        run.status.text + " IN " + std::to_string(s.summary.iterations) +
        " ITERATIONS, Maximum Flowrate Error = " + PlainNumberText(s.solver.MaxImbalance) +
        " GPM at Node " + run.status.node);
    return ExitNotConverged;
  }
  return ExitOk;
}

}  // namespace vorta
