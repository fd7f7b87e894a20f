// `vorta check NET.inp [--json] [--solve] [--min-pressure P] [--max-velocity V] [--set W=V]`:
// the review of an EPANET network (core/check/network_check.h), one finding a line or one JSON
// document, as for models. The reader's faults are findings too. Limits are in the file's units
// (psi or m, ft/s or m/s).
#pragma once

#include <iosfwd>

#include "batch/check/check_command.h"
#include "platform/exit_status.h"

namespace vorta {

// Exit status: 0 no errors (warnings and notes allowed), 1 errors found (the file's faults
// among them), 2 usage error or a file that cannot be read.
ExitStatus RunNetworkCheckCommand(const CheckCommandOptions& options, std::ostream& out,
                                  std::ostream& err);

}  // namespace vorta
