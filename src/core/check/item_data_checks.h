// The review of each item's own data: its type, and the values of pipes, valves and pumps that
// would leave the element equations without a meaning (a zero diameter, length, Cv or rated
// flow, a negative value, a pump curve that gives no loss) or a pump curve that rises with flow.
#pragma once

#include <vector>

#include "core/check/finding.h"
#include "core/model/network_model.h"

namespace vorta {

// Appends no-type, zero-diameter, zero-length, zero-cv, zero-rated-flow, bad-value,
// pump-no-loss and pump-curve-rises findings, in table order.
void CheckItemData(const NetworkModel& model, std::vector<Finding>& findings);

}  // namespace vorta
