/*
 * Reviews an EPANET network file by reading its bytes, parsing them and collecting findings, which
 * are then written as for a model. An unreadable file or an option that does not apply is refused
 * with ExitUsage, while faults the parser lists inside the file become findings. Settings are
 * applied and the network is reviewed only when the parser listed no errors, so a partly read
 * network is not solved.
 */
#include "batch/check/network_check_command.h"

#include <ostream>
#include <string>
#include <vector>

#include "batch/check/check_output.h"
#include "batch/common/batch_output.h"
#include "batch/solve/network_figures.h"
#include "batch/solve/solve_json.h"
#include "core/check/inp_error_findings.h"
#include "core/check/network_check.h"
#include "core/network/inp_reader.h"
#include "core/network/network_edit.h"

namespace vorta {
namespace {

ExitStatus Refuse(const CheckCommandOptions& options, const std::string& text, std::ostream& out,
                  std::ostream& err) {
  err << "vorta: " << NameText(text) << "\n";
  if (!options.batch.json) return ExitUsage;
  out << "{\"error\": \"";
  // A bare quote would end the JSON string early and a bare backslash would start an escape, so
  // each gets a backslash in front.
  for (char c : NameText(text)) {
    if (c == '"' || c == '\\') out << '\\';
    out << c;
  }
  out << "\"}\n";
  return FinishOutput(out, err, ExitUsage);
}

}  // namespace

ExitStatus RunNetworkCheckCommand(const CheckCommandOptions& options, std::ostream& out,
                                  std::ostream& err) {
  if (options.batch.methodGiven)
    return Refuse(options, "--method is for model files: a network is solved as its [OPTIONS] say",
                  out, err);
  const std::string file = ArgumentText(options.batch.model);
  std::string bytes, problem;
  if (!ReadInpFileBytes(options.batch.model, bytes, problem))
    return Refuse(options, file + ": " + problem, out, err);
  InpReadResult read = ReadInpText(bytes);
  if (!read.file) return Refuse(options, file + ": " + read.file.text, out, err);

  std::vector<Finding> findings;
  if (!read.errors.empty()) {
    AddInpErrorFindings(read.errors, read.errorsLeftOut, findings);
  } else {
    Network& net = read.network;
    // Applied in the order given; the first one refused ends the run before the review.
    for (const std::string& setting : options.batch.settings) {
      std::string reason;
      if (!ApplyNetworkSetting(net, setting, reason))
        return Refuse(options, "--set " + reason, out, err);
    }
    NetworkCheckOptions check{
        .solve = options.solve, .minPressure = options.minPressure, .maxVelocity = {}};
    // Left empty unless typed, so the default of 10 ft/s is not applied to a file in m/s.
    if (options.maxVelocityGiven) check.maxVelocity = options.maxVelocity;
    findings = CheckNetwork(net, check);
  }
  // Findings from the parser and from the review both become UTF-8 here, which is why the writers
  // below are told Utf8.
  for (Finding& f : findings) {
    f.item = NameText(f.item);
    f.node = NameText(f.node);
    f.text = NameText(f.text);
  }
  if (options.batch.json)
    WriteFindingsJson(findings, out, FindingNames::Utf8);
  else
    WriteFindingLines(findings, out, options.batch.quiet, FindingNames::Utf8);
  return FinishOutput(out, err, CountFindings(findings, Severity::Error) > 0 ? ExitFault : ExitOk);
}

}  // namespace vorta
