// The node names of the equipment table, indexed once for the compile: every distinct name an
// item end carries gets an id, and each id knows the slots with an end on it. The compile then
// numbers and links nodes by id instead of comparing each node's name with every item's ends.
//
// Use:
//   NodeNameIndex index(model, count);        // slots 1..count, as the table stands now
//   int id = index.Find("J1");                // -1: no item end names J1
//   for (int s : index.Slots(id)) ...         // ascending slots, each once
// The index keeps views of the table's names: the table must not change while it is in use.
#pragma once

#include <array>
#include <span>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/model/network_model.h"

namespace vorta {

class NodeNameIndex {
 public:
  // Indexes the UpNode and DnNode of slots 1..count (count within 0..MaxEquipment).
  NodeNameIndex(const NetworkModel& model, int count);

  // The id of a name, or -1 when no indexed item end carries it.
  int Find(std::string_view name) const;
  // The ids of slot s's two ends.
  int UpId(int s) const { return up_[s]; }
  int DnId(int s) const { return dn_[s]; }
  // How many distinct names there are: ids run 0..NameCount()-1.
  int NameCount() const { return static_cast<int>(ends_.size()); }
  // The slots with one or both ends on the name, in ascending order, each once.
  std::span<const int> Slots(int id) const;
  // How many item ends carry the name: an item with both ends on it counts twice.
  int Ends(int id) const { return ends_[static_cast<std::size_t>(id)]; }

 private:
  std::unordered_map<std::string_view, int> ids_;
  std::array<int, MaxEquipment + 1> up_{};
  std::array<int, MaxEquipment + 1> dn_{};
  std::vector<int> ends_;
  std::vector<int> firstSlot_;  // per id, where its run in slots_ starts; one more at the end
  std::vector<int> slots_;
};

}  // namespace vorta
