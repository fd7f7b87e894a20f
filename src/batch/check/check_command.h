// `vorta check MODEL [--json] [--solve] [--min-pressure P] [--max-velocity V] [--set W=V]`:
// the model review (core/check) of a model file, one finding a line or one JSON document.
#pragma once

#include <iosfwd>
#include <string>

#include "batch/common/batch_commands.h"
#include "batch/common/exit_status.h"

namespace CLI {
class App;
}

namespace vorta {

struct CheckCommandOptions {
  BatchOptions batch;  // the model file, --json and --set
  bool solve = false;
  double minPressure = 0;    // psig
  double maxVelocity = 10;   // ft/s
  bool limitsGiven = false;  // --min-pressure or --max-velocity was given
};

// Adds the `check` subcommand and its options to the command line; returns it.
CLI::App* AddCheckCommand(CLI::App& cli, CheckCommandOptions& options);

// Exit status: 0 no errors (warnings and notes allowed), 1 errors found, 2 usage error or a
// file that cannot be read.
ExitStatus RunCheckCommand(const CheckCommandOptions& options, std::ostream& out,
                           std::ostream& err);

}  // namespace vorta
