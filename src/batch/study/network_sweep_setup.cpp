/*
 * Prepares a network sweep: reads the network, then fills the plan with the fields to vary and the
 * figures to report. The plan's base network must be set before targets or figures are added,
 * since both are looked up in it. Failures come back as a message or an exit status, and an empty
 * optional means success.
 */
#include "batch/study/network_sweep_setup.h"

#include <ostream>

#include "batch/common/batch_output.h"
#include "batch/solve/network_figures.h"
#include "batch/solve/network_input.h"
#include "core/network/inp_reader.h"
#include "core/network/network_edit.h"

namespace vorta {

std::optional<ExitStatus> LoadSweepNetwork(const BatchOptions& options, Network& net,
                                           std::ostream& err) {
  // The test is whether an option was given, not its value, so repeating a default is refused too,
  // before the file is read.
  if (options.toleranceGiven || options.maxIterationsGiven || options.methodGiven) {
    err << "vorta: --tolerance, --max-iterations and --method are for model files: a network is "
           "solved as its [OPTIONS] say (set options.accuracy to change its accuracy)\n";
    return ExitUsage;
  }
  return ReadCommandNetwork(options.model, options.settings, "nothing solved", net, err);
}

std::optional<std::string> AddNetworkTarget(NetworkSweepPlan& plan, const std::string& where) {
  std::string reason;
  const std::optional<NetworkEditTarget> t = FindNetworkEditTarget(*plan.base, where, reason);
  if (!t) return NameText(where) + ": " + NameText(reason);
  // Targets and labels run in parallel, so both grow together and only after the lookup succeeded.
  plan.targets.push_back(*t);
  plan.labels.push_back(where);
  return std::nullopt;
}

std::optional<std::string> NetworkReportFigures(const std::vector<std::string>& report,
                                                NetworkSweepPlan& plan) {
  if (report.empty()) {
    plan.figures = DefaultNetworkFigures(*plan.base);
    return std::nullopt;
  }
  for (const std::string& list : report) {
    std::size_t from = 0;
    for (;;) {
      const std::size_t comma = list.find(',', from);
      // For "a,b" the first pass takes "a" and moves `from` to 2; the second finds no comma and
      // takes the rest, "b".
      const std::string what = list.substr(from, comma == std::string::npos ? comma : comma - from);
      std::string reason;
      std::optional<NetworkFigure> f = ParseNetworkFigure(*plan.base, what, reason);
      if (!f) return "--report " + NameText(what) + ": " + NameText(reason);
      plan.figures.push_back(std::move(*f));
      if (comma == std::string::npos) break;
      from = comma + 1;
    }
  }
  return std::nullopt;
}

}  // namespace vorta
