#include "core/compiler/equipment_sort.h"

#include <algorithm>
#include <array>
#include <tuple>
#include <utility>

#include "core/compiler/name_order.h"

namespace vorta {

void ExchangeEquipment(NetworkModel& m, int a, int b) {
  if (a < 1 || a > MaxEquipment || b < 1 || b > MaxEquipment) return;
  std::swap(m.EquipmentTable[a], m.EquipmentTable[b]);
}

void SortEquipmentRange(NetworkModel& m, int lo, int hi) {
  lo = std::max(lo, 1);
  hi = std::min(hi, MaxEquipment);
  if (lo >= hi) return;

  // Every pending range holds at least two slots and the ranges are disjoint, so no more than
  // MaxEquipment / 2 of them are ever waiting.
  std::array<std::pair<int, int>, MaxEquipment> stack{};
  int pending = 0;
  auto& table = m.EquipmentTable;

  for (;;) {
    // Partition: the record that starts in slot lo travels, exchange by exchange, to the slot
    // where the two sides meet; smaller names end up left of it, the others right of it.
    int left = lo;
    int right = hi;
    bool rightMoves = true;
    do {
      if (NameOrder(table[left].EName, table[right].EName)) {
        ExchangeEquipment(m, left, right);
        rightMoves = !rightMoves;
      }
      if (rightMoves) {
        --right;
      } else {
        ++left;
      }
    } while (left != right);

    if (left + 1 < hi && pending < static_cast<int>(stack.size()))
      stack[pending++] = {left + 1, hi};
    hi = left - 1;
    if (hi > lo) continue;
    if (pending == 0) return;
    std::tie(lo, hi) = stack[--pending];
  }
}

}  // namespace vorta
