// `vorta solve MODEL`: load, compile and solve a model file without a terminal, with the checks,
// iteration and stop rule of the interactive solve, then write the results report or the JSON
// document, and the CSV files when asked, in the units asked for.
#include <CLI/CLI.hpp>

#include <cmath>
#include <memory>
#include <ostream>
#include <sstream>
#include <vector>

#include "batch/common/batch_commands.h"
#include "batch/common/batch_model.h"
#include "batch/common/batch_options.h"
#include "batch/common/batch_output.h"
#include "batch/common/method_option.h"
#include "batch/common/model_settings.h"
#include "batch/common/quiet_option.h"
#include "batch/common/title_options.h"
#include "batch/solve/network_solve_command.h"
#include "batch/solve/solve_csv.h"
#include "batch/solve/solve_json.h"
#include "batch/common/unit_options.h"
#include "core/check/solve_review.h"
#include "core/compiler/compile_model.h"
#include "core/model/number_text.h"
#include "core/printed_reports/results_report.h"
#include "core/results/figures_in_units.h"
#include "core/solver/run_solve.h"
#include "core/solver/solve_compiled.h"

namespace vorta {
namespace {

// Where a failure goes: always to standard error as "vorta: TEXT"; with --json also as the
// error document on standard output.
struct Failure {
  const BatchOptions& options;
  std::ostream& out;
  std::ostream& err;
  ExitStatus Report(ExitStatus status, const std::string& text, const std::string& key = {},
                    const std::string& name = {}, const std::string& detail = {}) {
    err << "vorta: " << MessageText(text + detail) << "\n";
    if (!options.json) return status;
    WriteSolveJsonError(text, key, name, out);
    return FinishOutput(out, err, status);
  }
};

// The tables of one batch solve (no screen, no keyboard).
struct BatchSolve {
  NetworkModel model;
  CompiledNetwork net;
  SolverState solver;
};

// What the command writes besides its messages, as the options asked.
struct Outputs {
  UnitChoice units;
  char csvSeparator = ',';
};

// The flow of a message: in gpm as always, or in the flow unit asked for.
std::string MessageFlow(double gpm, const UnitChoice& choice) {
  if (!choice.asked || choice.units.flow == Unit::Gpm) return PlainNumberText(gpm) + " GPM";
  return PlainNumberText(FromUs(gpm, choice.units.flow)) + " " +
         std::string(InfoOf(choice.units.flow).symbol);
}

// The method's name for the JSON document when --method was given; otherwise none, and the
// document is the one it has always been.
const char* MethodNamed(const BatchOptions& options) {
  return options.methodGiven ? SolveMethodName(options.method) : nullptr;
}

// The solve itself, on the model the command has loaded and compiled.
ExitStatus SolveLoaded(BatchSolve& solve, const BatchOptions& options, const Outputs& outputs,
                       Failure& fail) {
  SolverState& s = solve.solver;
  const SolveResult run = SolveCompiledModel(solve.model, solve.net, s, SolveOptionsOf(options));
  const Status& status = run.status;
  if (!run.iterated) return fail.Report(ExitStatusOf(status), StatusText(status));
  const SolveSummary& summary = run.summary;
  const bool converged = status.ok();
  if (status.code == StatusCode::Singular || status.code == StatusCode::Invalid) {
    const std::string kind = StatusKind(status);
    return fail.Report(ExitFault, status.text, kind, kind == "item" ? status.element : status.node,
                       " " + StatusWhere(status));
  }
  if (!converged)
    fail.err << "vorta: "
             << MessageText(status.text + " IN " + std::to_string(options.maxIterations) +
                            " ITERATIONS, Maximum Flowrate Error = " +
                            MessageFlow(s.MaxImbalance, outputs.units) + " at Node " + status.node)
             << "\n";
  if (!converged && options.method == SolveMethod::Linear) {
    // The remedy, said only when it works: Newton's method on the same model and stop rule.
    if (const long newton =
            NewtonIterationsToConverge(solve.model, options.tolerance, options.maxIterations);
        newton > 0)
      fail.err << "vorta: --method newton converges on this model in " << newton
               << (newton == 1 ? " iteration\n" : " iterations\n");
  }
  const bool figuresNeeded = !options.csvPrefix.empty() || (options.json && outputs.units.asked);
  const DerivedFigures figures =
      figuresNeeded ? FiguresInUnits(ComputeDerivedFigures(solve.model, solve.net, s, summary),
                                     outputs.units.units)
                    : DerivedFigures{};
  if (!options.csvPrefix.empty()) {
    std::string error;
    if (!WriteSolveCsv(options.csvPrefix, figures, outputs.units.units, outputs.csvSeparator,
                       error))
      return fail.Report(ExitUsage, error);
  }
  if (options.json && outputs.units.asked) {
    WriteSolveJsonInUnits(figures, outputs.units.units, fail.out, MethodNamed(options));
  } else if (options.json) {
    WriteSolveJson(solve.model, solve.net, s, converged, fail.out, MethodNamed(options));
  } else {
    std::ostringstream report;
    WriteResultsReport(solve.model, solve.net, s, report);
    WriteReportText(fail.out, report.str());
  }
  return FinishOutput(fail.out, fail.err, converged ? ExitOk : ExitNotConverged);
}

}  // namespace

ExitStatus RunSolveCommand(const BatchOptions& options, std::ostream& out, std::ostream& err) {
  if (IsNetworkFile(options.model)) return RunNetworkSolveCommand(options, out, err);
  Failure fail{options, out, err};
  if (Status refused = CheckSolveOptions(SolveOptionsOf(options)); !refused)
    return fail.Report(ExitUsage, refused.text);
  Outputs outputs;
  if (std::optional<std::string> refused = ResolveUnits(options, outputs.units))
    return fail.Report(ExitUsage, *refused);
  if (std::optional<char> separator = CsvSeparatorNamed(options.csvSeparator))
    outputs.csvSeparator = *separator;
  else
    return fail.Report(ExitUsage, "--csv-separator must be ',', ';' or tab");

  auto solve = std::make_unique<BatchSolve>();
  if (const Status loaded = LoadBatchModel(options, solve->model); !loaded) {
    err << "vorta: " << ArgumentText(options.model) << ": " << MessageText(loaded.text) << "\n";
    if (!options.json) return ExitUsage;
    WriteSolveJsonError(loaded.text, {}, {}, out);
    return FinishOutput(out, err, ExitUsage);
  }
  if (std::optional<std::string> message = ApplyBatchSettings(options, solve->model))
    return fail.Report(ExitUsage, *message);

  std::vector<CompileNote> notes;
  const Status compiled = CompileNetwork(solve->model, solve->net, CollectNotes(notes));
  if (!options.quiet)
    for (const std::string& warning : CompileWarningTexts(notes))
      err << "vorta: " << MessageText(warning) << "\n";
  if (!compiled) return fail.Report(ExitFault, compiled.text);
  return SolveLoaded(*solve, options, outputs, fail);
}

CommandWork AddSolveOptions(CLI::App& command) {
  auto options = std::make_shared<BatchOptions>();
  command.add_option("MODEL", options->model, "Model file")->required();
  CLI::Option* tolerance = command
                               .add_option("--tolerance", options->tolerance,
                                           "Flowrate error tolerance [gpm] (default 0.1)")
                               ->check(CLI::Validator(CheckToleranceText, "GPM"));
  CLI::Option* maxIterations =
      command
          .add_option("--max-iterations", options->maxIterations, "Iteration limit (default 1000)")
          ->check(CLI::Validator(CheckIterationLimitText, "1..2147483647"));
  command.add_flag("--json", options->json, "Write the results as one JSON document");
  AddMethodOption(command, *options);
  AddTitleOptions(command, *options);
  AddSetOption(command, *options);
  AddUnitOptions(command, *options);
  command.add_option("--csv", options->csvPrefix, "Write PREFIX-items.csv and PREFIX-nodes.csv");
  command.add_option("--csv-separator", options->csvSeparator,
                     "CSV field separator: , (default), ; or tab");
  AddQuietOption(command, *options);
  return [options, tolerance, maxIterations](std::ostream& out, std::ostream& err) {
    if (!ConvertTitles(*options, err)) return ExitUsage;
    options->toleranceGiven = tolerance->count() > 0;
    options->maxIterationsGiven = maxIterations->count() > 0;
    return RunSolveCommand(*options, out, err);
  };
}

}  // namespace vorta
