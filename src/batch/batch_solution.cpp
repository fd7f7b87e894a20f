/*
 * Takes a loaded model through compiling, a readiness check, solver initialisation and the solve,
 * in that order, with the shared BatchSolution carrying the results from step to step. The first
 * step to fail adds one line to the problems and ends the run with 1, while a solve that stops
 * short of convergence gives 3. Warnings are kept apart from problems, so a converged run can
 * still carry them.
 */
#include "batch/batch_solution.h"

#include "core/compiler/compile_model.h"
#include "core/model/number_text.h"
#include "core/solver/solve_setup.h"

namespace vorta {

int SolveBatchModel(BatchSolution& s, const BatchOptions& options) {
  std::vector<CompileNote> notes;
  s.compiled = CompileNetwork(s.model, s.net, CollectNotes(notes));
  // Copied before the compile result is tested, so a failed compile still hands on its warnings.
  for (const CompileNote& note : notes)
    if (note.kind == CompileNoteKind::Warning) s.warnings.push_back(CompileNoteText(note));
  if (!s.compiled) {
    // The last note gives the reason; back() on an empty vector is undefined, hence the fixed text
    // when there are no notes.
    s.problems.push_back("NOT COMPILED: " +
                         (notes.empty() ? std::string("MODEL NOT COMPILED") : CompileNoteText(notes.back())));
    return 1;
  }
  if (std::optional<SolveProblem> p = CheckSolveReady(s.model, s.net)) {
    s.problems.push_back("NOT SOLVED: " + p->text);
    return 1;
  }
  if (std::optional<SolveProblem> p = InitialiseSolve(s.model, s.net, s.solver)) {
    s.problems.push_back("NOT SOLVED: " + p->text);
    return 1;
  }
  s.solver.IterationCount = 0;
  s.summary = RunSolve(s.model, s.net, s.solver,
                       {.tolerance = options.tolerance, .maxIterations = options.maxIterations});
  const SolveMessage message = SolveOutcomeMessage(s.summary, s.model, s.net);
  if (s.summary.outcome == SolveOutcome::Singular || s.summary.outcome == SolveOutcome::Invalid) {
    s.problems.push_back("NOT SOLVED: " + message.text + " " + message.where);
    return 1;
  }
  s.solved = true;
  s.converged = s.summary.outcome == SolveOutcome::Converged;
  if (!s.converged) {
    s.problems.push_back(message.text + " IN " + std::to_string(s.summary.iterations) +
                         " ITERATIONS, Maximum Flowrate Error = " +
                         PlainNumberText(s.solver.MaxImbalance) + " GPM at Node " + message.name);
    return 3;
  }
  return 0;
}

}  // namespace vorta
