// Moving equipment records within the equipment table: the exchange of two slots and the sort of
// a range of slots into NameOrder, as the compile uses them to group and order the equipment.
#pragma once

#include "core/model/network_model.h"

namespace vorta {

// Swaps all nine fields of equipment slots a and b. Slots outside 1..MaxEquipment are left alone.
void ExchangeEquipment(NetworkModel& m, int a, int b);

// Sorts equipment slots lo..hi into NameOrder in place with an exchange-partition quicksort and
// an explicit stack of pending ranges. The exact sequence of exchanges is part of the program's
// behaviour: names for which NameOrder is not a consistent order (P9, P10, P1A) end up in the
// slots this procedure puts them in, and another run over the result may reorder them again.
// The range is clipped to 1..MaxEquipment; a range with lo >= hi is left as it is.
void SortEquipmentRange(NetworkModel& m, int lo, int hi);

}  // namespace vorta
