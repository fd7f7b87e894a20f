// The review of the network's shape, as the compile and the solve will meet it: equipment and
// inlets/outlets present, the nodes each item names, node records, dead ends and parts of the
// network that reach no inlet/outlet. Every fault is reported, not only the first.
#pragma once

#include <vector>

#include "core/check/finding.h"
#include "core/model/network_model.h"

namespace vorta {

// Appends the findings empty-model, no-inlet-outlet, no-interior-node, inlets-tied, same-node,
// blank-node, inlet-node-upstream, inlet-upstream-unused, missing-node-data, too-many-nodes,
// single-item-node, unused-node and island. Items without a type take no part (the item data
// review reports them).
void CheckNetworkShape(const NetworkModel& model, std::vector<Finding>& findings);

}  // namespace vorta
