// The review of a network's map: nodes drawn on the same point of [COORDINATES], where one hides
// the other on the map (often a copy made without moving it, or two nodes that are one).
#pragma once

#include <vector>

#include "core/check/finding.h"
#include "core/network/network.h"

namespace vorta {

// Appends duplicate-coordinates for each node whose point an earlier node has, naming that node.
void CheckCoordinates(const Network& net, std::vector<Finding>& findings);

}  // namespace vorta
