// The equipment items a table or a report section lists: those of one type, in table order.
#pragma once

#include <vector>

namespace vorta {

struct NetworkModel;

// The slots of the equipment records with EType `type`, in table order.
std::vector<int> ItemsOfType(const NetworkModel& model, int type);

}  // namespace vorta
