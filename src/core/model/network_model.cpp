/*
 * Keeps the model's tables dense: records fill slots 1 to the count, which appending and deleting
 * maintain. Neither touches the type counters, which are left to the caller through TypeCounter.
 */
#include "core/model/network_model.h"

namespace vorta {

int FindEquipment(const NetworkModel& m, std::string_view name) {
  // The second bound keeps the search inside the table even if the count exceeds its capacity.
  for (int i = 1; i <= m.EquipmentCount && i <= MaxEquipment; ++i)
    if (m.EquipmentTable[i].EName == name) return i;
  return 0;
}

int FindNode(const NetworkModel& m, std::string_view name) {
  for (int i = 1; i <= m.NodeCount && i <= MaxNodes; ++i)
    if (m.NodeTable[i].NodeName == name) return i;
  return 0;
}

int AppendEquipment(NetworkModel& m, const Equipment& e) {
  if (m.EquipmentCount >= MaxEquipment) return 0;
  m.EquipmentTable[++m.EquipmentCount] = e;
  return m.EquipmentCount;
}

int AppendNode(NetworkModel& m, const Node& n) {
  if (m.NodeCount >= MaxNodes) return 0;
  m.NodeTable[++m.NodeCount] = n;
  return m.NodeCount;
}

void DeleteEquipment(NetworkModel& m, int k) {
  if (k < 1 || k > m.EquipmentCount || m.EquipmentCount > MaxEquipment) return;
  // Deleting slot 2 of 4 copies 3 to 2, then 4 to 3; ascending order reads each record before it
  // is overwritten.
  for (int i = k; i < m.EquipmentCount; ++i) m.EquipmentTable[i] = m.EquipmentTable[i + 1];
  m.EquipmentTable[m.EquipmentCount] = Equipment{};
  --m.EquipmentCount;
}

void DeleteNode(NetworkModel& m, int k) {
  if (k < 1 || k > m.NodeCount || m.NodeCount > MaxNodes) return;
  for (int i = k; i < m.NodeCount; ++i) m.NodeTable[i] = m.NodeTable[i + 1];
  // Model equality compares whole tables, so a leftover record here would make equal networks
  // differ.
  m.NodeTable[m.NodeCount] = Node{};
  --m.NodeCount;
}

int* TypeCounter(NetworkModel& m, int type) {
  switch (type) {
    case TypePipe: return &m.PipeCount;
    case TypeValve: return &m.ValveCount;
    case TypePump: return &m.PumpCount;
    case TypeInOut: return &m.InOutCount;
    default: return nullptr;
  }
}

}  // namespace vorta
