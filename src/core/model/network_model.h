// The network model: the one body of input data for an analysis. Equipment items and nodes in
// fixed-capacity tables addressed by 1-based slot (slot 0 never holds a record), the liquid, the
// report titles, and the counters and flags the other subsystems consult.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace vorta {

inline constexpr int MaxEquipment = 100;
inline constexpr int MaxNodes = 100;
inline constexpr int MaxNameLength = 10;
inline constexpr int TitleWidth = 20;  // characters of a report title

enum EquipmentType : int { TypeNone = 0, TypePipe = 1, TypeValve = 2, TypePump = 3, TypeInOut = 4 };

// D1..D5 by type: pipe diameter [in], length [ft], roughness ratio [ft/in] (D4, D5 overwritten
// by the solver with two pipe constants); valve Cv; pump pressures at 0, 50, 100, 150 % of rated
// flow [psia] and the rated flow [gpm]; inlet/outlet boundary pressure [psig].
struct Equipment {
  std::string EName;
  int EType = TypeNone;
  std::string UpNode;
  std::string DnNode;
  double D1 = 0, D2 = 0, D3 = 0, D4 = 0, D5 = 0;
  bool operator==(const Equipment&) const = default;
};

struct Node {
  std::string NodeName;
  double NodeElev = 0;  // [ft]
  double NetFlow = 0;   // [gpm] leaving the network here; negative where liquid is supplied
  bool operator==(const Node&) const = default;
};

struct NetworkModel {
  std::array<Equipment, MaxEquipment + 1> EquipmentTable{};
  std::array<Node, MaxNodes + 1> NodeTable{};

  std::string LiquidName;
  double LiquidDensity = 0;    // [lb/ft^3]
  double LiquidViscosity = 0;  // absolute [cP]

  std::string EngineerTitle, ProjectTitle, NetworkTitle, OtherTitle;

  int EquipmentCount = 0;
  int NodeCount = 0;
  int PipeCount = 0;
  int ValveCount = 0;
  int PumpCount = 0;
  int InOutCount = 0;

  int NotCompiled = 1;
  int LiquidEntered = 0;

  bool operator==(const NetworkModel&) const = default;
};

// Slot of the first equipment record named `name` (exact text), or 0.
int FindEquipment(const NetworkModel& m, std::string_view name);
// Slot of the first node record named `name`, or 0.
int FindNode(const NetworkModel& m, std::string_view name);

// Appends at slot count + 1; returns the slot, or 0 when the table is full.
int AppendEquipment(NetworkModel& m, const Equipment& e);
int AppendNode(NetworkModel& m, const Node& n);

// Deletes slot k: later records move down one slot, the vacated last slot is cleared.
void DeleteEquipment(NetworkModel& m, int k);
void DeleteNode(NetworkModel& m, int k);

// The type counter of a type 1..4, or nullptr for any other type.
int* TypeCounter(NetworkModel& m, int type);

}  // namespace vorta
