// The review of names given twice: the entry screens keep names unique, but a model file may
// hold two items or two node records of one name. Everything that finds an item or a node by
// its name (the forms, --set, the solve's node records) takes the first and never the others.
#pragma once

#include <vector>

#include "core/check/finding.h"
#include "core/model/network_model.h"

namespace vorta {

// Appends one duplicate-item finding per item name and one duplicate-node finding per node
// record name given more than once.
void CheckDuplicateNames(const NetworkModel& model, std::vector<Finding>& findings);

}  // namespace vorta
