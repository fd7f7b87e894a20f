// The review of values no solve accepts: a value of the model outside any physical range (a
// diameter of 4.9E-324 in, a net flow of 1E+308 gpm), which the solve's preparation refuses.
#pragma once

#include <vector>

#include "core/check/finding.h"
#include "core/model/network_model.h"

namespace vorta {

// Appends out-of-range for the first value FindValueOutOfRange (core/solver/solve_setup.h)
// finds, naming its item or node and the value.
void CheckValueRanges(const NetworkModel& model, std::vector<Finding>& findings);

}  // namespace vorta
