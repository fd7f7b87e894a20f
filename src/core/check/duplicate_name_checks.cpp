/*
 * Counts how often each name occurs among the items and then among the node records, and turns
 * each name counted twice or more into one warning. Both passes share one counting helper, which
 * reaches the names through a callback, so the two tables need no common type.
 */
#include "core/check/duplicate_name_checks.h"

#include <algorithm>
#include <string>

#include "core/check/figure_text.h"

namespace vorta {
namespace {

// How often each name occurs, in the order of first occurrence.
template <typename Name>
std::vector<std::pair<std::string, int>> Repeated(int count, Name nameOf) {
  std::vector<std::pair<std::string, int>> names;
  for (int k = 1; k <= count; ++k) {
    const std::string& name = nameOf(k);
    // The linear search keeps the names in order of first occurrence, which is the order of the
    // findings: P1, P2, P1, P3, P2 gives P1 twice, then P2 twice.
    auto it = std::find_if(names.begin(), names.end(),
                           [&name](const auto& n) { return n.first == name; });
    if (it == names.end())
      names.emplace_back(name, 1);
    else
      ++it->second;
  }
  std::erase_if(names, [](const auto& n) { return n.second < 2; });
  return names;
}

}  // namespace

void CheckDuplicateNames(const NetworkModel& m, std::vector<Finding>& out) {
  // The tables are read from slot 1, and the clamp keeps a count outside 0..MaxEquipment from
  // indexing past them.
  const int items = std::clamp(m.EquipmentCount, 0, MaxEquipment);
  for (const auto& [name, times] :
       Repeated(items, [&m](int s) -> const std::string& { return m.EquipmentTable[s].EName; }))
    out.push_back(ItemFinding(Severity::Warning, "duplicate-item", name,
                              std::to_string(times) + " items are named " + name +
                                  "; a change by name reaches only the first: give each its own "
                                  "name"));
  const int records = std::clamp(m.NodeCount, 0, MaxNodes);
  for (const auto& [name, times] :
       Repeated(records, [&m](int k) -> const std::string& { return m.NodeTable[k].NodeName; })) {
    // The name came from a record within the count, so the lookup has a match to show.
    const Node& first = m.NodeTable[FindNode(m, name)];
    out.push_back(NodeFinding(Severity::Warning, "duplicate-node", name,
                              std::to_string(times) + " node records are named " +
                                  (name.empty() ? "\"\"" : name) + "; the solve takes the first " +
                                  "(elevation " + FigureText(first.NodeElev) + " ft, net flow " +
                                  FigureText(first.NetFlow) +
                                  " gpm) and ignores the others: "
                                  "delete the extra records"));
  }
}

}  // namespace vorta
