// The values of the batch commands' options that are checked before anything runs.
#pragma once

#include <string>

#include "batch/common/batch_commands.h"
#include "core/solver/solve_compiled.h"  // MaxIterationLimit, ToleranceUsable

namespace vorta {

// The solve options a command's --tolerance, --max-iterations and --method give.
SolveOptions SolveOptionsOf(const BatchOptions& options);

// The checks of option texts as the command line gives them. Each returns an empty text for a
// good value, else what is wrong with it, e.g. "must be a whole number from 1 to 2147483647,
// not '1e3'".
std::string CheckIterationLimitText(const std::string& text);
std::string CheckToleranceText(const std::string& text);

}  // namespace vorta
