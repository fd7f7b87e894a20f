// The review of an EPANET network's patterns and curves: one that an element needs but that is
// not there (a pump without a head curve, a GPV without its head-loss curve, a default pattern
// the file does not define), and one that is defined but that nothing uses.
#pragma once

#include <vector>

#include "core/check/finding.h"
#include "core/network/network.h"

namespace vorta {

// Appends missing-curve (link), missing-pattern (model, or the element that names it), then
// unused-pattern and unused-curve (notes, the pattern or curve named as the finding's item).
void CheckNetworkReferences(const Network& net, std::vector<Finding>& findings);

}  // namespace vorta
