/*
 * Reviews how the items and node records of the model fit together, before any numbers matter. The
 * node list is first gathered from the items' end names, and the later checks read it instead of
 * the node records, so a name without a record and a record without an item both show up. Field
 * mistakes are reported first, then faults of the whole model, then those of single nodes, and
 * last the parts without an inlet/outlet. Some checks stay silent where another has already
 * reported the same cause.
 */
#include "core/check/network_shape_checks.h"

#include <algorithm>
#include <numeric>
#include <string>
#include <string_view>

#include "core/check/figure_text.h"
#include "core/compiler/compiled_network.h"

namespace vorta {
namespace {

// A node name as the texts show it: a blank name is written "".
std::string Shown(const std::string& name) { return name.empty() ? "\"\"" : name; }

// Slots in use, within the table whatever the counter says.
int ItemCount(const NetworkModel& m) { return std::clamp(m.EquipmentCount, 0, MaxEquipment); }

// "A", "A and B", "A, B and C".
std::string Listed(const std::vector<std::string>& names) {
  std::string list;
  for (std::size_t i = 0; i < names.size(); ++i)
    list += (i == 0 ? "" : i + 1 == names.size() ? " and " : ", ") + names[i];
  return list;
}

// Relies on the type codes of the items lying in one run from TypePipe to TypeInOut. An item
// outside it names no nodes and is passed over by the checks.
bool Typed(const Equipment& e) { return e.EType >= TypePipe && e.EType <= TypeInOut; }

// The nodes of the network as the compile numbers them: the distinct names of every typed
// item's ends that count (an inlet/outlet its downstream node, any other item both), in table
// order, with what the review needs to know of each.
struct NodeView {
  std::string name;
  // Lets a finding about the node point to an item the user can open.
  int firstItem = 0;  // the first slot that names it
  int ends = 0;       // item ends that carry flow to or from it
  int inOuts = 0;     // inlets/outlets standing on it
};

// An inlet/outlet whose node was typed into its upstream field, its downstream field left blank.
bool NodeTypedUpstream(const Equipment& e) {
  return e.EType == TypeInOut && !e.UpNode.empty() && e.DnNode.empty();
}

// A node's position in the list serves as its number in the island check, so the list is built
// once and not changed afterwards. Position follows the first mention in the table.
class NetworkNodes {
 public:
  explicit NetworkNodes(const NetworkModel& m) {
    for (int s = 1; s <= ItemCount(m); ++s) {
      const Equipment& e = m.EquipmentTable[s];
      if (!Typed(e)) continue;
      // The upstream field of an inlet/outlet is left out, so a label typed there does not become
      // a node.
      if (e.EType != TypeInOut) Offer(e.UpNode, s, false);
      Offer(e.DnNode, s, e.EType == TypeInOut);
    }
  }

  const std::vector<NodeView>& all() const { return nodes_; }
  // Compares names exactly, so "A1" and "a1" are two nodes. Gives -1 for a name that no counted
  // end uses.
  int IndexOf(std::string_view name) const {
    for (std::size_t i = 0; i < nodes_.size(); ++i)
      if (nodes_[i].name == name) return static_cast<int>(i);
    return -1;
  }

 private:
  // Counts one item end, adding the node at its first mention. A pipe from A to B and an
  // inlet/outlet on A leave A with ends 2 and inOuts 1, and B with ends 1 and inOuts 0.
  void Offer(const std::string& name, int slot, bool inOut) {
    int i = IndexOf(name);
    if (i < 0) {
      nodes_.push_back({name, slot});
      i = static_cast<int>(nodes_.size()) - 1;
    }
    // The reference is taken after the push_back, which may move the elements.
    NodeView& n = nodes_[i];
    ++n.ends;
    if (inOut) ++n.inOuts;
  }
  std::vector<NodeView> nodes_;
};

// Tests the fields of each item from the most specific mistake to the most general and stops at
// the first of the early cases, so that one typing mistake does not give several findings.
void CheckInOutFields(const NetworkModel& m, const NetworkNodes& nodes, std::vector<Finding>& out) {
  for (int s = 1; s <= ItemCount(m); ++s) {
    const Equipment& e = m.EquipmentTable[s];
    if (!Typed(e)) continue;
    // Two blank fields are equal as well, so such an item is reported here once and not again as
    // having blank nodes.
    if (e.UpNode == e.DnNode) {
      out.push_back(ItemNodeFinding(
          Severity::Error, "same-node", e.EName, e.UpNode,
          e.EType == TypeInOut
              ? "inlet/outlet " + e.EName + " has " + Shown(e.UpNode) +
                    " in both node fields; an inlet/outlet stands on its downstream node: type "
                    "its node there and leave the upstream field blank"
              : e.EName + " runs from " + Shown(e.UpNode) + " to the same node " + Shown(e.DnNode) +
                    "; give it its two different end nodes"));
      continue;
    }
    if (NodeTypedUpstream(e)) {
      out.push_back(ItemNodeFinding(
          Severity::Warning, "inlet-node-upstream", e.EName, e.UpNode,
          "inlet/outlet " + e.EName + " has its node " + e.UpNode +
              " in the upstream field and the downstream field blank, so it stands on a blank "
              "node; an inlet/outlet stands on its downstream node: move " +
              e.UpNode + " to the downstream node field"));
      continue;
    }
    // An upstream label of an inlet/outlet (the tank or plant it stands for) is harmless; one
    // that names a node of the network looks like a connection and is none.
    if (e.EType == TypeInOut && !e.UpNode.empty() && nodes.IndexOf(e.UpNode) >= 0) {
      out.push_back(ItemNodeFinding(Severity::Note, "inlet-upstream-unused", e.EName, e.UpNode,
                                    "inlet/outlet " + e.EName + " stands on its downstream node " +
                                        Shown(e.DnNode) + "; its upstream field names node " +
                                        e.UpNode +
                                        " of the network, but no flow "
                                        "passes between them: connect " +
                                        e.UpNode +
                                        " with a pipe or valve if it should, "
                                        "otherwise clear the field"));
      // Nothing is lost by leaving here: an inlet/outlet with an upstream name and a blank
      // downstream field was caught above, so its downstream node has a name.
      continue;
    }
    if (e.EType != TypeInOut && e.UpNode.empty())
      out.push_back(ItemNodeFinding(Severity::Warning, "blank-node", e.EName, "",
                                    e.EName + " has no upstream node name, so it starts at a node "
                                              "with a blank name; type its upstream node"));
    // Inlets/outlets with a blank downstream field have all left the loop by now, so this concerns
    // pipes, valves and pumps.
    if (e.DnNode.empty())
      out.push_back(ItemNodeFinding(Severity::Warning, "blank-node", e.EName, "",
                                    e.EName + " has no downstream node name, so it ends at a node "
                                              "with a blank name; type its downstream node"));
  }
}

// Collects the names in table order for each node that carries two or more inlets/outlets, and
// gives one finding per node, not one per item.
void CheckTiedInOuts(const NetworkModel& m, const NetworkNodes& nodes, std::vector<Finding>& out) {
  for (const NodeView& n : nodes.all()) {
    if (n.inOuts < 2) continue;
    std::vector<std::string> names;
    for (int s = 1; s <= ItemCount(m); ++s)
      if (m.EquipmentTable[s].EType == TypeInOut && m.EquipmentTable[s].DnNode == n.name)
        names.push_back(m.EquipmentTable[s].EName);
    // The second inlet/outlet is named as the item, being the first one too many. names[1] exists
    // because inOuts counted the same items as the loop above. T1, T2 and T3 on node N give a
    // finding at T2 that lists "T1, T2 and T3 all".
    out.push_back(ItemNodeFinding(Severity::Error, "inlets-tied", names[1], n.name,
                                  "inlets/outlets " + Listed(names) +
                                      (names.size() == 2 ? " both" : " all") + " stand on node " +
                                      Shown(n.name) +
                                      ", which can hold only one given pressure; keep "
                                      "one and move the others to nodes of their own"));
  }
}

// Compares the two lists both ways: nodes that items name but that have no record are errors,
// while records that no item names are notes.
void CheckNodeRecords(const NetworkModel& m, const NetworkNodes& nodes, std::vector<Finding>& out) {
  for (const NodeView& n : nodes.all()) {
    // Record slots start at 1, so FindNode's 0 means that there is no record.
    if (FindNode(m, n.name) != 0) continue;
    const std::string& item = m.EquipmentTable[n.firstItem].EName;
    out.push_back(ItemNodeFinding(Severity::Error, "missing-node-data", item, n.name,
                                  n.name.empty()
                                      ? "the blank node name of " + item +
                                            " has no node record; type the "
                                            "node names of " +
                                            item + " (or add a node record with a blank name)"
                                      : "node " + n.name + " is named by " + item +
                                            " but has no node record; "
                                            "add node " +
                                            n.name + " with its elevation and net flow"));
  }
  // Keeps the loop within the table even if the stored count is negative or too large.
  const int records = std::clamp(m.NodeCount, 0, MaxNodes);
  for (int k = 1; k <= records; ++k) {
    const std::string& name = m.NodeTable[k].NodeName;
    if (nodes.IndexOf(name) >= 0) continue;
    out.push_back(NodeFinding(Severity::Note, "unused-node", name,
                              "node record " + Shown(name) +
                                  " is named by no item and takes no "
                                  "part in the solve; delete it or connect an item to it"));
  }
}

// Whether an inlet/outlet with its node typed into the upstream field names `name` there; that
// node's dead end is the inlet/outlet's fault, already reported.
bool NamedByMistypedInOut(const NetworkModel& m, const std::string& name) {
  for (int s = 1; s <= ItemCount(m); ++s)
    if (NodeTypedUpstream(m.EquipmentTable[s]) && m.EquipmentTable[s].UpNode == name) return true;
  return false;
}

// Looks for nodes with a single item end, which are often a misspelt name: "N10" typed once as
// "N1O" gives two nodes where one was meant.
void CheckDeadEnds(const NetworkModel& m, const NetworkNodes& nodes, std::vector<Finding>& out) {
  for (const NodeView& n : nodes.all()) {
    // A blank node is already reported with the item that names it.
    if (n.ends >= 2 || n.name.empty() || NamedByMistypedInOut(m, n.name)) continue;
    // With one end in all, the first item to name the node is also the only one.
    const Equipment& e = m.EquipmentTable[n.firstItem];
    const int record = FindNode(m, n.name);
    // A node without a record has its error already and is taken here as having no net flow. The
    // value only chooses the wording of the text.
    const double draw = record != 0 ? m.NodeTable[record].NetFlow : 0;
    std::string text;
    if (e.EType == TypeInOut)
      text = "nothing but inlet/outlet " + e.EName + " is connected to node " + n.name +
             "; connect the network to it or check the node names";
    else if (draw != 0)
      text = "node " + n.name + " is named by " + e.EName +
             " only: a dead end with a net flow "
             "of " +
             FigureText(draw) + " gpm; if it is not meant to be one, check the node names";
    else
      text = "node " + n.name + " is named by " + e.EName +
             " only: a dead end, or a node name "
             "typed differently elsewhere; check the node names";
    out.push_back(ItemNodeFinding(Severity::Warning, "single-item-node", e.EName, n.name, text));
  }
}

// Parts of the network joined by pipes, valves and pumps that hold no inlet/outlet node.
void CheckIslands(const NetworkModel& m, const NetworkNodes& nodes, std::vector<Finding>& out) {
  // Groups the nodes with a union-find: each node points towards a root, and each pipe, valve or
  // pump merges the groups of its two ends. For pipes A-B and C-D with an inlet/outlet on A, the
  // group of A and B is held, and C and D are reported together in one finding.
  const auto& all = nodes.all();
  std::vector<int> parent(all.size());
  std::iota(parent.begin(), parent.end(), 0);
  // Follows the parents to the root and shortens the path on the way by pointing each visited node
  // at its grandparent, which keeps later lookups quick.
  auto root = [&parent](int i) {
    while (parent[i] != i) i = parent[i] = parent[parent[i]];
    return i;
  };
  for (int s = 1; s <= ItemCount(m); ++s) {
    const Equipment& e = m.EquipmentTable[s];
    if (!Typed(e) || e.EType == TypeInOut) continue;
    // Both lookups succeed, because the node list was built from the ends of these same items. An
    // item with the same node at both ends merges a group with itself, which changes nothing.
    parent[root(nodes.IndexOf(e.UpNode))] = root(nodes.IndexOf(e.DnNode));
  }
  // Marked by root, so this has to wait until all items are merged; a root noted earlier could
  // since have been placed under another.
  std::vector<bool> held(all.size(), false);
  for (std::size_t i = 0; i < all.size(); ++i)
    if (all[i].inOuts > 0) held[root(static_cast<int>(i))] = true;
  std::vector<bool> reported(all.size(), false);
  for (std::size_t i = 0; i < all.size(); ++i) {
    const int r = root(static_cast<int>(i));
    if (held[r] || reported[r]) continue;
    reported[r] = true;
    std::vector<std::string> names;
    // Starting at i misses no member: an earlier node of the same group would have reported it
    // already.
    for (std::size_t j = i; j < all.size(); ++j)
      if (root(static_cast<int>(j)) == r) names.push_back(Shown(all[j].name));
    out.push_back(NodeFinding(
        Severity::Error, "island", all[i].name,
        (names.size() == 1 ? "node " : "nodes ") + Listed(names) +
            " reach no inlet/outlet, so nothing fixes their pressure and the solve would be "
            "singular; connect them to the rest of the network or add an inlet/outlet among them"));
  }
}

}  // namespace

// Builds the node list once and hands it to each check; the order of the calls is the order of the
// findings.
void CheckNetworkShape(const NetworkModel& m, std::vector<Finding>& out) {
  if (ItemCount(m) == 0) {
    out.push_back(ModelFinding(Severity::Error, "empty-model",
                               "the model has no equipment; enter its pipes, valves, pumps and "
                               "inlets/outlets, or load another model file"));
    // Going on would add a missing inlet/outlet error and an unused note for every node record,
    // all from the same cause.
    return;
  }
  const NetworkNodes nodes(m);
  CheckInOutFields(m, nodes, out);

  const auto& all = nodes.all();
  // Also false when no item has a known type, since the node list is then empty. That case is
  // reported as having no inlet/outlet and never reaches the all_of test, which holds for an empty
  // list.
  const bool anyInOut =
      std::any_of(all.begin(), all.end(), [](const NodeView& n) { return n.inOuts > 0; });
  if (!anyInOut) {
    out.push_back(ModelFinding(Severity::Error, "no-inlet-outlet",
                               "no inlet/outlet gives the network a pressure anywhere; add an "
                               "inlet/outlet at each node whose pressure is known (a supply, a "
                               "tank, a discharge)"));
  } else if (std::all_of(all.begin(), all.end(), [](const NodeView& n) { return n.inOuts > 0; })) {
    out.push_back(ModelFinding(Severity::Error, "no-interior-node",
                               "every node is an inlet/outlet node, so there is no pressure left "
                               "to solve for; put at least one junction node between the "
                               "inlets/outlets"));
  }
  if (static_cast<int>(all.size()) > MaxCompiledNodes)
    out.push_back(ModelFinding(
        Severity::Error, "too-many-nodes",
        "the equipment names " + std::to_string(all.size()) + " different nodes, more than the " +
            std::to_string(MaxCompiledNodes) + " a network may have; join or remove nodes"));
  CheckTiedInOuts(m, nodes, out);
  CheckNodeRecords(m, nodes, out);
  CheckDeadEnds(m, nodes, out);
  // Without a single inlet/outlet every part would count as an island, which the no-inlet-outlet
  // error already covers.
  if (anyInOut) CheckIslands(m, nodes, out);
}

}  // namespace vorta
