/*
 * Collects matching slots in one pass over the equipment records, starting at slot 1 and stopping
 * at MaxEquipment even when the count is larger.
 */
#include "core/printed_reports/items_of_type.h"

#include <algorithm>

#include "core/model/network_model.h"

namespace vorta {

std::vector<int> ItemsOfType(const NetworkModel& model, int type) {
  std::vector<int> slots;
  const int count = std::min(model.EquipmentCount, MaxEquipment);
  for (int i = 1; i <= count; ++i)
    if (model.EquipmentTable[static_cast<std::size_t>(i)].EType == type) slots.push_back(i);
  return slots;
}

}  // namespace vorta
