// The structures a compile builds from the equipment table: node numbering and incidence lists.
// Rebuilt by every compile; read by the solver and the results reports.
#pragma once

#include <array>
#include <string>

namespace vorta {

inline constexpr int MaxCompiledNodes = 100;
inline constexpr int NodeItemListSize = 600;  // 200 triples

// LinkCode of a NodeItemList triple (this node = the node whose triple it is).
enum LinkCode : int {
  LinkInterior = 1,          // pipe, valve or inlet/outlet to an interior neighbour
  LinkPumpSuction = 2,       // pump, this node its suction end, interior neighbour
  LinkPumpDischarge = 3,     // pump, this node its discharge end, interior neighbour
  LinkBoundary = 4,          // pipe, valve or inlet/outlet to a boundary neighbour
  LinkPumpSuctionBoundary = 5,
  LinkPumpDischargeBoundary = 6,
};

struct CompiledNetwork {
  int NonIoItemCount = 0;
  int FirstIoItem = 1;
  std::array<std::string, MaxCompiledNodes + 1> CompiledNodes{};
  int CompiledNodeCount = 0;
  int InteriorNodeCount = 0;
  std::array<int, 101> UpIndex{};
  std::array<int, 101> DownIndex{};
  std::array<int, MaxCompiledNodes + 1> NodeItemCount{};
  // Triples (neighbour node, equipment slot, LinkCode) from slot 1 on, node after node.
  std::array<int, NodeItemListSize + 1> NodeItemList{};

  bool operator==(const CompiledNetwork&) const = default;
};

}  // namespace vorta
