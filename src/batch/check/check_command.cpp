// `vorta check`: load a model file, review it (and its solution with --solve), write the
// findings.
#include "batch/check/check_command.h"

#include <CLI/CLI.hpp>
#include <cmath>
#include <memory>
#include <ostream>

#include "batch/common/quiet_option.h"
#include "batch/common/batch_model.h"
#include "batch/common/batch_output.h"
#include "batch/check/check_output.h"
#include "batch/check/network_check_command.h"
#include "batch/solve/network_solve_command.h"
#include "batch/common/method_option.h"
#include "batch/common/model_settings.h"
#include "batch/solve/solve_json.h"
#include "core/check/model_check.h"

namespace vorta {
namespace {

// Words the refusal on err in both modes; with --json the text also goes to out, so a program
// reading out still gets a document. The status is ExitUsage whether or not that write succeeds.
ExitStatus Refuse(const CheckCommandOptions& options, const std::string& text, std::ostream& out,
                  std::ostream& err) {
  err << "vorta: " << MessageText(text) << "\n";
  if (!options.batch.json) return ExitUsage;
  WriteSolveJsonError(text, {}, {}, out);
  return FinishOutput(out, err, ExitUsage);
}

}  // namespace

CommandWork AddCheckOptions(CLI::App& command) {
  // Shared ownership, because the parser fills these fields and the returned work reads them after
  // this function has ended.
  auto options = std::make_shared<CheckCommandOptions>();
  command.add_option("MODEL", options->batch.model, "Model file")->required();
  command.add_flag("--json", options->batch.json, "Write the findings as one JSON document");
  command.add_flag("--solve", options->solve, "Also solve the model and review the solution");
  // Builds a callback that stores the value and records that a limit was typed. The value alone
  // could not show this: --min-pressure 0 equals the default but still needs --solve. The
  // callbacks hold a plain pointer and a reference into the options, so the returned work must be
  // kept until parsing is over.
  auto limit = [o = options.get()](double& target) {
    return [o, &target](double value) {
      target = value;
      o->limitsGiven = true;
    };
  };
  command.add_option_function<double>("--min-pressure", limit(options->minPressure),
                                      "With --solve: lowest node pressure [psig] (default 0)");
  command.add_option_function<double>(
      "--max-velocity",
      [o = options.get(), set = limit(options->maxVelocity)](double value) {
        set(value);
        // A second flag, since --min-pressure alone also sets limitsGiven; the network check uses
        // this one to tell a typed 10 from the default 10.
        o->maxVelocityGiven = true;
      },
      "With --solve: highest pipe velocity [ft/s] (default 10; a network's in its file's units)");
  AddSetOption(command, options->batch);
  AddMethodOption(command, options->batch);
  AddQuietOption(command, options->batch);
  return [options](std::ostream& out, std::ostream& err) {
    return RunCheckCommand(*options, out, err);
  };
}

ExitStatus RunCheckCommand(const CheckCommandOptions& options, std::ostream& out,
                           std::ostream& err) {
  // Both limit checks come before any file is opened, so they hold for models and networks alike.
  if (options.limitsGiven && !options.solve)
    return Refuse(options, "--min-pressure and --max-velocity need --solve", out, err);
  // Comparisons with NaN are false, so a NaN limit could let a value pass unnoticed.
  if (!std::isfinite(options.minPressure) || !std::isfinite(options.maxVelocity))
    return Refuse(options, "THE PRESSURE AND VELOCITY LIMITS MUST BE NUMBERS", out, err);

  if (IsNetworkFile(options.batch.model)) return RunNetworkCheckCommand(options, out, err);

  auto model = std::make_unique<NetworkModel>();
  if (const Status loaded = LoadBatchModel(options.batch, *model); !loaded) {
    err << "vorta: " << ArgumentText(options.batch.model) << ": " << MessageText(loaded.text)
        << "\n";
    // Not sent through Refuse, because the line on err names the file while the JSON text holds
    // the reason alone.
    if (!options.batch.json) return ExitUsage;
    WriteSolveJsonError(loaded.text, {}, {}, out);
    return FinishOutput(out, err, ExitUsage);
  }
  // Settings go on after loading and before the review, so the findings describe the changed
  // model.
  if (std::optional<std::string> problem = ApplyBatchSettings(options.batch, *model))
    return Refuse(options, *problem, out, err);

  CheckOptions check;
  check.solve = options.solve;
  check.minPressure = options.minPressure;
  check.maxVelocity = options.maxVelocity;
  check.method = options.batch.method;
  const std::vector<Finding> findings = CheckModel(*model, check);
  if (options.batch.json)
    WriteFindingsJson(findings, out);
  else
    WriteFindingLines(findings, out,
                      options.batch.quiet);  // UTF-8 already, names' control bytes as their glyphs
  // Warnings and notes leave the status at ExitOk: two warnings and no error give ExitOk, one
  // error gives ExitFault. A failed write replaces either with ExitUsage.
  return FinishOutput(out, err, CountFindings(findings, Severity::Error) > 0 ? ExitFault : ExitOk);
}

}  // namespace vorta
