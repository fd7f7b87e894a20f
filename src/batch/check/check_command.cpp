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
#include "batch/common/method_option.h"
#include "batch/common/model_settings.h"
#include "batch/solve/solve_json.h"
#include "core/check/model_check.h"

namespace vorta {
namespace {

ExitStatus Refuse(const CheckCommandOptions& options, const std::string& text, std::ostream& out,
                  std::ostream& err) {
  err << "vorta: " << MessageText(text) << "\n";
  if (!options.batch.json) return ExitUsage;
  WriteSolveJsonError(text, {}, {}, out);
  return FinishOutput(out, err, ExitUsage);
}

}  // namespace

CLI::App* AddCheckCommand(CLI::App& cli, CheckCommandOptions& options) {
  CLI::App* check = cli.add_subcommand(
      "check", "Review a model file: every fault, naming its item and node, and what to do");
  check->add_option("MODEL", options.batch.model, "Model file")->required();
  check->add_flag("--json", options.batch.json, "Write the findings as one JSON document");
  check->add_flag("--solve", options.solve, "Also solve the model and review the solution");
  auto limit = [&options](double& target) {
    return [&options, &target](double value) {
      target = value;
      options.limitsGiven = true;
    };
  };
  check->add_option_function<double>("--min-pressure", limit(options.minPressure),
                                     "With --solve: lowest node pressure [psig] (default 0)");
  check->add_option_function<double>("--max-velocity", limit(options.maxVelocity),
                                     "With --solve: highest pipe velocity [ft/s] (default 10)");
  AddSetOption(*check, options.batch);
  AddMethodOption(*check, options.batch);
  AddQuietOption(*check, options.batch);
  return check;
}

ExitStatus RunCheckCommand(const CheckCommandOptions& options, std::ostream& out,
                           std::ostream& err) {
  if (options.limitsGiven && !options.solve)
    return Refuse(options, "--min-pressure and --max-velocity need --solve", out, err);
  if (!std::isfinite(options.minPressure) || !std::isfinite(options.maxVelocity))
    return Refuse(options, "THE PRESSURE AND VELOCITY LIMITS MUST BE NUMBERS", out, err);

  auto model = std::make_unique<NetworkModel>();
  if (std::optional<std::string> reason = LoadBatchModel(options.batch, *model)) {
    err << "vorta: " << ArgumentText(options.batch.model) << ": " << MessageText(*reason) << "\n";
    if (!options.batch.json) return ExitUsage;
    WriteSolveJsonError(*reason, {}, {}, out);
    return FinishOutput(out, err, ExitUsage);
  }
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
  return FinishOutput(out, err, CountFindings(findings, Severity::Error) > 0 ? ExitFault : ExitOk);
}

}  // namespace vorta
