// The review of how an EPANET network hangs together: junctions joined to nothing, links whose
// two ends are one node, and parts of the network that no reservoir or tank feeds (through any
// link, or only through links closed from the start). Every culprit is named, one finding each.
#pragma once

#include <vector>

#include "core/check/finding.h"
#include "core/network/network.h"

namespace vorta {

// How many of an island's nodes its findings name before "and N more".
inline constexpr int IslandNamesShown = 5;

// Appends unlinked-junction (node), same-node (link at node), disconnected (each node of an
// island no reservoir or tank reaches through any link) and closed-off (each node that only
// links closed in the file join to a reservoir or tank).
void CheckNetworkConnectivity(const Network& net, std::vector<Finding>& findings);

}  // namespace vorta
