/*
 * Gives the distinct node names of equipment slots 1..count dense ids from 0, in order of first
 * appearance, and keeps per id the number of item ends and a run of slots in one shared array.
 */
#include "core/compiler/node_name_index.h"

namespace vorta {

NodeNameIndex::NodeNameIndex(const NetworkModel& model, int count) {
  ids_.reserve(static_cast<std::size_t>(2 * count));
  auto idOf = [this](std::string_view name) {
    const auto [it, added] = ids_.try_emplace(name, static_cast<int>(ends_.size()));
    if (added) ends_.push_back(0);
    ++ends_[static_cast<std::size_t>(it->second)];
    return it->second;
  };
  for (int s = 1; s <= count; ++s) {
    up_[s] = idOf(model.EquipmentTable[s].UpNode);
    dn_[s] = idOf(model.EquipmentTable[s].DnNode);
  }

  // The slots of each name, laid out id after id: count, place each run, then fill in slot order.
  firstSlot_.assign(ends_.size() + 1, 0);
  for (int s = 1; s <= count; ++s) {
    ++firstSlot_[static_cast<std::size_t>(up_[s]) + 1];
    // An item with both ends on one node is listed once but counted twice in ends_; the compile
    // detects such items by that difference.
    if (dn_[s] != up_[s]) ++firstSlot_[static_cast<std::size_t>(dn_[s]) + 1];
  }
  // Running sums turn counts into starts: runs of 2, 1 and 3 slots give 0, 2, 3, 6, so id 1 owns
  // slots_[2] alone.
  for (std::size_t id = 1; id < firstSlot_.size(); ++id) firstSlot_[id] += firstSlot_[id - 1];
  slots_.resize(static_cast<std::size_t>(firstSlot_.back()));
  std::vector<int> next(firstSlot_.begin(), firstSlot_.end() - 1);
  for (int s = 1; s <= count; ++s) {
    slots_[static_cast<std::size_t>(next[static_cast<std::size_t>(up_[s])]++)] = s;
    if (dn_[s] != up_[s])
      slots_[static_cast<std::size_t>(next[static_cast<std::size_t>(dn_[s])]++)] = s;
  }
}

int NodeNameIndex::Find(std::string_view name) const {
  const auto it = ids_.find(name);
  return it == ids_.end() ? -1 : it->second;
}

std::span<const int> NodeNameIndex::Slots(int id) const {
  // Find's -1 for an unknown name yields an empty run.
  if (id < 0) return {};
  const auto first = static_cast<std::size_t>(firstSlot_[static_cast<std::size_t>(id)]);
  const auto last = static_cast<std::size_t>(firstSlot_[static_cast<std::size_t>(id) + 1]);
  return std::span<const int>(slots_).subspan(first, last - first);
}

}  // namespace vorta
