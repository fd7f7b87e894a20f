// Names the first field in which two models differ, so that a failed comparison says where.
#pragma once

#include <cmath>
#include <sstream>
#include <string>

#include "core/model/network_model.h"

namespace vorta {

// Walks both models in one fixed order, counters and liquid and title fields first, then the
// equipment table, then the node table, and returns at the first mismatch with text such as
// "equipment 3 D1: 4 vs 5". An empty result means no compared field differs. The two macros carry
// the return, so they work only inside this function, where `out` and `same` are in scope.
inline std::string ModelDifference(const NetworkModel& a, const NetworkModel& b) {
  std::ostringstream out;
  // Seventeen significant digits tell any two different doubles apart; with the default six, 0.1
  // and 0.10000001 would both print as 0.1.
  out.precision(17);
  // NaN is unequal even to itself, so two NaN values are matched here explicitly.
  auto same = [](double x, double y) { return x == y || (std::isnan(x) && std::isnan(y)); };
// `where` is evaluated only on a mismatch, so the field labels cost nothing while the models
// agree.
#define VORTA_DIFF_FIELD(where, x, y)               \
  if (!((x) == (y))) {                              \
    out << (where) << ": " << (x) << " vs " << (y); \
    return out.str();                               \
  }
#define VORTA_DIFF_REAL(where, x, y)                \
  if (!same((x), (y))) {                            \
    out << (where) << ": " << (x) << " vs " << (y); \
    return out.str();                               \
  }
  VORTA_DIFF_FIELD("EquipmentCount", a.EquipmentCount, b.EquipmentCount)
  VORTA_DIFF_FIELD("NodeCount", a.NodeCount, b.NodeCount)
  VORTA_DIFF_FIELD("PipeCount", a.PipeCount, b.PipeCount)
  VORTA_DIFF_FIELD("ValveCount", a.ValveCount, b.ValveCount)
  VORTA_DIFF_FIELD("PumpCount", a.PumpCount, b.PumpCount)
  VORTA_DIFF_FIELD("InOutCount", a.InOutCount, b.InOutCount)
  VORTA_DIFF_FIELD("NotCompiled", a.NotCompiled, b.NotCompiled)
  VORTA_DIFF_FIELD("LiquidEntered", a.LiquidEntered, b.LiquidEntered)
  VORTA_DIFF_FIELD("LiquidName", a.LiquidName, b.LiquidName)
  VORTA_DIFF_REAL("LiquidDensity", a.LiquidDensity, b.LiquidDensity)
  VORTA_DIFF_REAL("LiquidViscosity", a.LiquidViscosity, b.LiquidViscosity)
  VORTA_DIFF_FIELD("EngineerTitle", a.EngineerTitle, b.EngineerTitle)
  VORTA_DIFF_FIELD("ProjectTitle", a.ProjectTitle, b.ProjectTitle)
  VORTA_DIFF_FIELD("NetworkTitle", a.NetworkTitle, b.NetworkTitle)
  VORTA_DIFF_FIELD("OtherTitle", a.OtherTitle, b.OtherTitle)
  for (int i = 0; i <= MaxEquipment; ++i) {
    // The loop runs over the whole table, not up to EquipmentCount, so leftovers in slots beyond
    // the count also show as a difference.
    const Equipment& x = a.EquipmentTable[i];
    const Equipment& y = b.EquipmentTable[i];
    const std::string at = "equipment " + std::to_string(i) + " ";
    VORTA_DIFF_FIELD(at + "EName", x.EName, y.EName)
    VORTA_DIFF_FIELD(at + "EType", x.EType, y.EType)
    VORTA_DIFF_FIELD(at + "UpNode", x.UpNode, y.UpNode)
    VORTA_DIFF_FIELD(at + "DnNode", x.DnNode, y.DnNode)
    VORTA_DIFF_REAL(at + "D1", x.D1, y.D1)
    VORTA_DIFF_REAL(at + "D2", x.D2, y.D2)
    VORTA_DIFF_REAL(at + "D3", x.D3, y.D3)
    VORTA_DIFF_REAL(at + "D4", x.D4, y.D4)
    VORTA_DIFF_REAL(at + "D5", x.D5, y.D5)
  }
  for (int i = 0; i <= MaxNodes; ++i) {
    const Node& x = a.NodeTable[i];
    const Node& y = b.NodeTable[i];
    const std::string at = "node " + std::to_string(i) + " ";
    VORTA_DIFF_FIELD(at + "NodeName", x.NodeName, y.NodeName)
    VORTA_DIFF_REAL(at + "NodeElev", x.NodeElev, y.NodeElev)
    VORTA_DIFF_REAL(at + "NetFlow", x.NetFlow, y.NetFlow)
  }
#undef VORTA_DIFF_FIELD
#undef VORTA_DIFF_REAL
  return "";
}

}  // namespace vorta
