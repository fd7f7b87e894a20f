// What a model file would keep of the model in memory, in a form the compile's and the solve's
// reordering of the tables and the solve's derived pipe constants do not change: two models with the same key hold the same network,
// the same liquid and the same report titles. A run compares the key of its model with the key
// taken at the last load or save to know whether it holds changes no model file has.
#pragma once

#include <string>

#include "core/model/network_model.h"

namespace vorta {

std::string ModelContentKey(const NetworkModel& model);

}  // namespace vorta
