/*
 * Finds the nodes that cannot get a head from a reservoir or tank by flooding the network as a
 * graph. The links are packed into adjacency lists once, and two floods run over them: one through
 * any link, one through open links only. Nodes missed by the first flood are reported as
 * disconnected, and nodes reached by the first but missed by the second as closed-off, so no node
 * gets both. Each set is split into islands so that a finding can tell which nodes share its
 * trouble.
 */
#include "core/check/network_connectivity_checks.h"

#include <algorithm>
#include <cstddef>
#include <string>

namespace vorta {
namespace {

// Nodes joined by links, as adjacency lists in one array (compressed rows).
struct Adjacency {
  // Holds one entry more than there are nodes, so the last node's range has an end too and a node
  // without neighbours has an empty range.
  std::vector<int> start;  // node i's neighbours are at [start[i], start[i + 1])
  std::vector<int> neighbour;
  // Runs parallel to neighbour: the same index describes the same link in both.
  std::vector<char> open;  // the link to that neighbour is not closed in the file
};

// Link ends index the node arrays directly, so an id that is negative or past the table must be
// filtered out here first.
bool ValidEnd(const Network& net, ElementId id) {
  return id >= 0 && static_cast<std::size_t>(id) < net.nodes.size();
}

// Builds the lists in two passes: count each node's links, then place them. With nodes 0, 1, 2 and
// links 0-1 and 1-2, the counts make start {0, 1, 2, 1}, and the running sum turns it into {0, 1,
// 3, 4}: node 1 owns slots 1 and 2.
Adjacency AdjacencyOf(const Network& net) {
  Adjacency a;
  const std::size_t n = net.nodes.size();
  a.start.assign(n + 1, 0);
  for (const Link& l : net.links) {
    if (!ValidEnd(net, l.from) || !ValidEnd(net, l.to) || l.from == l.to) continue;
    ++a.start[l.from + 1];
    ++a.start[l.to + 1];
  }
  for (std::size_t i = 0; i < n; ++i) a.start[i + 1] += a.start[i];
  a.neighbour.resize(a.start[n]);
  a.open.resize(a.start[n]);
  // The next free slot of each node; a copy, because start must keep the range beginnings.
  std::vector<int> fill(a.start.begin(), a.start.end() - 1);
  for (const Link& l : net.links) {
    // Must skip exactly the links the counting pass skipped, or a node's entries would spill into
    // its neighbour's range.
    if (!ValidEnd(net, l.from) || !ValidEnd(net, l.to) || l.from == l.to) continue;
    const char open = l.status != LinkStatus::Closed;
    a.neighbour[fill[l.from]] = l.to;
    a.open[fill[l.from]++] = open;
    a.neighbour[fill[l.to]] = l.from;
    a.open[fill[l.to]++] = open;
  }
  return a;
}

// Marks every node a reservoir or tank reaches, through open links only or through any.
std::vector<char> FedNodes(const Network& net, const Adjacency& a, bool openOnly) {
  std::vector<char> fed(net.nodes.size(), 0);
  std::vector<int> stack;
  for (std::size_t i = 0; i < net.nodes.size(); ++i)
    if (net.nodes[i].kind != NodeKind::Junction) {
      fed[i] = 1;
      stack.push_back(static_cast<int>(i));
    }
  while (!stack.empty()) {
    const int v = stack.back();
    stack.pop_back();
    for (int k = a.start[v]; k < a.start[v + 1]; ++k) {
      const int w = a.neighbour[k];
      // Nodes are marked when pushed, so each enters the stack at most once and loops in the
      // network end.
      if (fed[w] || (openOnly && !a.open[k])) continue;
      fed[w] = 1;
      stack.push_back(w);
    }
  }
  return fed;
}

// The nodes of each island among the nodes `outside` marks, joined by any link, in node order.
std::vector<std::vector<int>> Islands(const Network& net, const Adjacency& a,
                                      const std::vector<char>& outside, bool openOnly) {
  // The island number of each node, -1 until it is reached.
  std::vector<int> island(net.nodes.size(), -1);
  std::vector<std::vector<int>> islands;
  std::vector<int> stack;
  for (std::size_t i = 0; i < net.nodes.size(); ++i) {
    if (!outside[i] || island[i] >= 0) continue;
    const int id = static_cast<int>(islands.size());
    islands.emplace_back();
    island[i] = id;
    stack.push_back(static_cast<int>(i));
    while (!stack.empty()) {
      const int v = stack.back();
      stack.pop_back();
      islands[id].push_back(v);
      for (int k = a.start[v]; k < a.start[v + 1]; ++k) {
        const int w = a.neighbour[k];
        if (!outside[w] || island[w] >= 0 || (openOnly && !a.open[k])) continue;
        island[w] = id;
        stack.push_back(w);
      }
    }
  }
  return islands;
}

// Takes a copy to sort, since the members arrive in the order the search met them. Seven members
// give five names and "and 2 more".
std::string IslandText(const Network& net, std::vector<int> members) {
  std::sort(members.begin(), members.end());
  std::string text;
  const std::size_t shown = std::min<std::size_t>(members.size(), IslandNamesShown);
  for (std::size_t i = 0; i < shown; ++i) text += (i ? ", " : "") + net.nodes[members[i]].name;
  if (members.size() > shown) text += " and " + std::to_string(members.size() - shown) + " more";
  return text;
}

void IslandFindings(const Network& net, const std::vector<std::vector<int>>& islands,
                    const std::vector<char>& linked, bool closedOff,
                    std::vector<Finding>& findings) {
  // One finding per node, in node order.
  std::vector<int> islandOf(net.nodes.size(), -1);
  for (std::size_t k = 0; k < islands.size(); ++k)
    for (int v : islands[k]) islandOf[v] = static_cast<int>(k);
  for (std::size_t i = 0; i < net.nodes.size(); ++i) {
    // A node without a link is skipped here because it already has its unlinked-junction finding.
    // The nodes left are junctions, as reservoirs and tanks start out fed.
    if (islandOf[i] < 0 || !linked[i]) continue;
    const std::vector<int>& members = islands[islandOf[i]];
    const std::string name = net.nodes[i].name;
    const std::string part = members.size() == 1
                                 ? "on its own"
                                 : "in an island of " + std::to_string(members.size()) +
                                       " nodes (" + IslandText(net, members) + ")";
    if (closedOff)
      findings.push_back(NodeFinding(
          Severity::Warning, "closed-off", name,
          "junction " + name + " is " + part +
              " that only links closed in the file join to a reservoir or tank, so it has no "
              "pressure of its own; open one of those links or check their status"));
    else
      findings.push_back(NodeFinding(
          Severity::Error, "disconnected", name,
          "junction " + name + " is " + part +
              " that no link joins to a reservoir or tank, so its head cannot be solved; "
              "connect the island to the network or delete it"));
  }
}

}  // namespace

void CheckNetworkConnectivity(const Network& net, std::vector<Finding>& findings) {
  std::vector<char> linked(net.nodes.size(), 0);
  for (const Link& l : net.links) {
    if (l.from == l.to && ValidEnd(net, l.from))
      findings.push_back(
          ItemNodeFinding(Severity::Error, "same-node", l.name, net.nodes[l.from].name,
                          "link " + l.name + " starts and ends at node " + net.nodes[l.from].name +
                              ", so it carries no flow; give it the node at its other end"));
    // A link from a node to itself counts as a link here but joins nothing in the adjacency, so a
    // junction with no other link is reported as disconnected, not as unlinked.
    if (ValidEnd(net, l.from)) linked[l.from] = 1;
    if (ValidEnd(net, l.to)) linked[l.to] = 1;
  }
  for (std::size_t i = 0; i < net.nodes.size(); ++i)
    if (net.nodes[i].kind == NodeKind::Junction && !linked[i])
      findings.push_back(NodeFinding(
          Severity::Error, "unlinked-junction", net.nodes[i].name,
          "junction " + net.nodes[i].name +
              " is joined to no link, so its head cannot be solved; connect a pipe to it or "
              "delete it"));

  const Adjacency a = AdjacencyOf(net);
  const std::vector<char> fedByAny = FedNodes(net, a, false);
  std::vector<char> unfed(net.nodes.size());
  for (std::size_t i = 0; i < unfed.size(); ++i) unfed[i] = !fedByAny[i];
  IslandFindings(net, Islands(net, a, unfed, false), linked, false, findings);

  const std::vector<char> fedByOpen = FedNodes(net, a, true);
  std::vector<char> shut(net.nodes.size());
  for (std::size_t i = 0; i < shut.size(); ++i) shut[i] = fedByAny[i] && !fedByOpen[i];
  // Islands are grouped through open links only. With a reservoir joined to A by a closed link, A
  // to B by an open one and B to C by a closed one, A and B form one island and C stands on its
  // own.
  IslandFindings(net, Islands(net, a, shut, true), linked, true, findings);
}

}  // namespace vorta
