// The values of the batch commands' options that are checked before anything runs.
#pragma once

#include <climits>
#include <string>

namespace vorta {

// The iteration count is an int: a limit above it could never be reached.
inline constexpr long MaxIterationLimit = INT_MAX;

// A tolerance a run can stop at: a positive, finite double that is not subnormal (0, a negative
// or a subnormal tolerance would always run to the iteration limit).
bool ToleranceUsable(double tolerance);

// The checks of option texts as the command line gives them. Each returns an empty text for a
// good value, else what is wrong with it, e.g. "must be a whole number from 1 to 2147483647,
// not '1e3'".
std::string CheckIterationLimitText(const std::string& text);
std::string CheckToleranceText(const std::string& text);

}  // namespace vorta
