// Test support: small equipment tables written as rows of name, type, upstream and downstream
// node, with the type counters set as the equipment screens would set them.
#pragma once

#include <string>
#include <vector>

#include "core/model/network_model.h"

namespace vorta::test {

struct Row {
  std::string name;
  int type;
  std::string up, dn;
};

inline NetworkModel ModelOf(const std::vector<Row>& rows) {
  NetworkModel m;
  for (const Row& r : rows) {
    Equipment e;
    e.EName = r.name;
    e.EType = r.type;
    e.UpNode = r.up;
    e.DnNode = r.dn;
    // Distinct data values show that all nine fields travel together.
    e.D1 = static_cast<double>(m.EquipmentCount + 1);
    e.D5 = -e.D1;
    AppendEquipment(m, e);
    if (int* counter = TypeCounter(m, r.type)) ++*counter;
  }
  return m;
}

inline std::vector<std::string> Names(const NetworkModel& m) {
  std::vector<std::string> names;
  for (int s = 1; s <= m.EquipmentCount; ++s) names.push_back(m.EquipmentTable[s].EName);
  return names;
}

}  // namespace vorta::test
