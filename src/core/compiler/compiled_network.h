// The structures a compile builds from the equipment table: node numbering and incidence lists.
// Rebuilt by every compile; read by the solver and the results reports.
#pragma once

#include <array>
#include <string>

#include "core/model/network_model.h"

namespace vorta {

inline constexpr int MaxCompiledNodes = 100;
inline constexpr int NodeItemListSize = 600;  // 200 triples

// LinkCode of a NodeItemList triple (this node = the node whose triple it is).
enum LinkCode : int {
  LinkInterior = 1,       // pipe, valve or inlet/outlet to an interior neighbour
  LinkPumpSuction = 2,    // pump, this node its suction end, interior neighbour
  LinkPumpDischarge = 3,  // pump, this node its discharge end, interior neighbour
  LinkBoundary = 4,       // pipe, valve or inlet/outlet to a boundary neighbour
  LinkPumpSuctionBoundary = 5,
  LinkPumpDischargeBoundary = 6,
};

// After a successful compile (see compile_model.h) the equipment table holds the pumps, pipes and
// valves in slots 1..NonIoItemCount and the inlets/outlets in FirstIoItem..EquipmentCount.
struct CompiledNetwork {
  int NonIoItemCount = 0;  // pumps + pipes + valves
  int FirstIoItem = 1;     // NonIoItemCount + 1
  // The distinct node names, slots 1..CompiledNodeCount: the interior nodes first (numbered from
  // the pumps' nodes, then the pipes' and valves'), then 1..InOutCount inlet/outlet nodes in
  // inlet/outlet slot order. Slot 0 holds nothing.
  std::array<std::string, MaxCompiledNodes + 1> CompiledNodes{};
  int CompiledNodeCount = 0;
  int InteriorNodeCount = 0;  // CompiledNodeCount - InOutCount: nodes 1..this are interior
  // Per equipment slot: the compiled numbers of its upstream and downstream node. An index whose
  // node no compile numbered (an inlet/outlet's upstream node) keeps its earlier value.
  std::array<int, MaxEquipment + 1> UpIndex{};
  std::array<int, MaxEquipment + 1> DownIndex{};
  // Per compiled node: how many item ends (UpNode or DnNode, any type) name it.
  std::array<int, MaxCompiledNodes + 1> NodeItemCount{};
  // Triples (neighbour node, equipment slot, LinkCode) from slot 1 on, node after node for the
  // interior nodes 1..InteriorNodeCount, NodeItemCount(k) triples for node k. Walk it with one
  // position starting at 1 and advancing by 3.
  std::array<int, NodeItemListSize + 1> NodeItemList{};

  // The items as they stood when the last compile succeeded: per slot 1..CompiledItemCount the
  // type and the two node names every index above was built from. Details (diameters, curves,
  // elevations) may change after a compile, but an item added, deleted, retyped or reconnected
  // would leave the indices pointing at the wrong items and nodes. -1 while no compile has
  // succeeded since the structures were last written.
  struct ItemEnds {
    int EType = 0;
    std::string UpNode;
    std::string DnNode;
    bool operator==(const ItemEnds&) const = default;
  };
  int CompiledItemCount = -1;
  std::array<ItemEnds, MaxEquipment + 1> CompiledItems{};

  bool operator==(const CompiledNetwork&) const = default;
};

// Whether the equipment table still has the items, types and end nodes of the last successful
// compile, so that the compiled structures describe it.
bool MatchesCompiledItems(const NetworkModel& model, const CompiledNetwork& net);

}  // namespace vorta
