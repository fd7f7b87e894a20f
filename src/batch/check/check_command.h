// `vorta check MODEL [--json] [--solve] [--min-pressure P] [--max-velocity V] [--set W=V]`:
// the model review (core/check) of a model file, one finding a line or one JSON document.
#pragma once

#include <iosfwd>
#include <string>

#include "batch/common/batch_commands.h"
#include "batch/common/command_work.h"
#include "platform/exit_status.h"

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
  bool maxVelocityGiven = false;
};

// The options of `vorta check` on `command`, and its work.
CommandWork AddCheckOptions(CLI::App& command);

// Exit status: 0 no errors (warnings and notes allowed), 1 errors found, 2 usage error or a
// file that cannot be read.
ExitStatus RunCheckCommand(const CheckCommandOptions& options, std::ostream& out,
                           std::ostream& err);

}  // namespace vorta
