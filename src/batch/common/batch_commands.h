// The batch commands: `vorta solve MODEL` and `vorta list MODEL`, without a terminal.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "batch/common/command_work.h"
#include "platform/exit_status.h"
#include "core/solver/run_solve.h"

namespace CLI {
class App;
}

namespace vorta {

struct BatchOptions {
  std::string model;
  double tolerance = 0.1;  // gpm
  long maxIterations = 1000;
  // --method: how each iteration solves the network; methodGiven when the option was given (the
  // JSON document then names the method).
  SolveMethod method = SolveMethod::Linear;
  bool methodGiven = false;
  // Whether --tolerance and --max-iterations were given (a network refuses them).
  bool toleranceGiven = false, maxIterationsGiven = false;
  bool json = false;
  // Report titles, at most 20 characters each, upper-cased as typed titles would be.
  std::string engineer, project, network, other;
  // --set WHERE=VALUE, in the order given (batch/common/model_settings.h).
  std::vector<std::string> settings;
  // Output units (batch/common/unit_options.h): empty texts when not given.
  std::string units, flowUnit, pressureUnit;
  // --csv PREFIX: PREFIX-items.csv and PREFIX-nodes.csv; empty for none.
  std::string csvPrefix;
  std::string csvSeparator = ",";  // ',', ';' or a tab ("tab")
  // --quiet: the compile's warnings (dead ends and the like) are not printed.
  bool quiet = false;
};

// Exit status: 0 converged; 1 the model cannot be compiled or solved; 2 usage error or a file
// that cannot be read; 3 not converged within the iteration limit.
ExitStatus RunSolveCommand(const BatchOptions& options, std::ostream& out, std::ostream& err);
ExitStatus RunListCommand(const BatchOptions& options, std::ostream& out, std::ostream& err);

// The options of `vorta solve` and `vorta list` on `command`, and their work.
CommandWork AddSolveOptions(CLI::App& command);
CommandWork AddListOptions(CLI::App& command);

}  // namespace vorta
