// `vorta solve MODEL`: load, compile and solve a model file without a terminal, with the checks,
// iteration and stop rule of the interactive solve, then write the results report or the JSON
// document.
#include <cmath>
#include <memory>
#include <ostream>
#include <vector>

#include "batch/batch_commands.h"
#include "batch/batch_model.h"
#include "batch/model_settings.h"
#include "batch/solve_json.h"
#include "core/compiler/compile_model.h"
#include "core/model/number_text.h"
#include "core/reports/results_report.h"
#include "core/solver/run_solve.h"
#include "core/solver/solve_setup.h"

namespace vorta {
namespace {

constexpr int StatusConverged = 0;
constexpr int StatusUnsolvable = 1;
constexpr int StatusUsage = 2;
constexpr int StatusNotConverged = 3;

// Where a failure goes: always to standard error as "vorta: TEXT"; with --json also as the
// error document on standard output.
struct Failure {
  const BatchOptions& options;
  std::ostream& out;
  std::ostream& err;
  int Report(int status, const std::string& text, const std::string& key = {},
             const std::string& name = {}, const std::string& detail = {}) {
    err << "vorta: " << text << detail << "\n";
    if (options.json) WriteSolveJsonError(text, key, name, out);
    return status;
  }
};

// The tables of one batch solve (no screen, no keyboard).
struct BatchSolve {
  NetworkModel model;
  CompiledNetwork net;
  SolverState solver;
};

// The solve itself, on the model the command has loaded and compiled.
int SolveLoaded(BatchSolve& solve, const BatchOptions& options, Failure& fail) {
  SolverState& s = solve.solver;
  if (std::optional<SolveProblem> p = CheckSolveReady(solve.model, solve.net))
    return fail.Report(StatusUnsolvable, p->text);
  if (std::optional<SolveProblem> p = InitialiseSolve(solve.model, solve.net, s))
    return fail.Report(StatusUnsolvable, p->text);
  s.IterationCount = 0;
  const SolveSummary summary = RunSolve(
      solve.model, solve.net, s,
      {.tolerance = options.tolerance, .maxIterations = options.maxIterations});
  const SolveMessage message = SolveOutcomeMessage(summary, solve.model, solve.net);
  const bool converged = summary.outcome == SolveOutcome::Converged;
  if (summary.outcome == SolveOutcome::Singular || summary.outcome == SolveOutcome::Invalid)
    return fail.Report(StatusUnsolvable, message.text, message.kind, message.name,
                       " " + message.where);
  if (!converged)
    fail.err << "vorta: " << message.text << " IN " << options.maxIterations
             << " ITERATIONS, Maximum Flowrate Error = " << PlainNumberText(s.MaxImbalance)
             << " GPM at Node " << message.name << "\n";
  if (options.json)
    WriteSolveJson(solve.model, solve.net, s, converged, fail.out);
  else
    WriteResultsReport(solve.model, solve.net, s, fail.out);
  fail.out.flush();
  if (!fail.out) return StatusUsage;
  return converged ? StatusConverged : StatusNotConverged;
}

}  // namespace

int RunSolveCommand(const BatchOptions& options, std::ostream& out, std::ostream& err) {
  Failure fail{options, out, err};
  if (!std::isfinite(options.tolerance))
    return fail.Report(StatusUsage, "THE TOLERANCE MUST BE A NUMBER");
  if (options.maxIterations < 1)
    return fail.Report(StatusUsage, "THE ITERATION LIMIT MUST BE AT LEAST 1");

  auto solve = std::make_unique<BatchSolve>();
  if (std::optional<std::string> reason = LoadBatchModel(options, solve->model)) {
    err << "vorta: " << options.model << ": " << *reason << "\n";
    if (options.json) WriteSolveJsonError(*reason, {}, {}, out);
    return StatusUsage;
  }
  if (std::optional<std::string> message = ApplyBatchSettings(options, solve->model))
    return fail.Report(StatusUsage, *message);

  std::vector<CompileNote> notes;
  const bool compiled = CompileNetwork(solve->model, solve->net, CollectNotes(notes));
  for (const CompileNote& note : notes)
    if (note.kind == CompileNoteKind::Warning) err << "vorta: " << CompileNoteText(note) << "\n";
  if (!compiled) {
    const std::string text = notes.empty() ? "MODEL NOT COMPILED" : CompileNoteText(notes.back());
    return fail.Report(StatusUnsolvable, text);
  }
  return SolveLoaded(*solve, options, fail);
}

}  // namespace vorta
