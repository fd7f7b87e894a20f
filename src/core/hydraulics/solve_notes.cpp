/*
 * Turns a finished solution into the notes a front end words. Separate passes count the rule
 * lines, gather the junctions below zero pressure and pick out pumps and valves by their final
 * status. The last pass walks outward from the reservoirs and tanks over the links that did not
 * end closed, and lists the nodes it never met. Ids are positions in the network's vectors, so a
 * plain upward loop gives each list in id order.
 */
#include "core/hydraulics/solve_notes.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace vorta::hydraulics {
namespace {

// A link a solve ended with closed carries nothing, as EPANET's check for disconnected nodes
// counts it (closed, closed for want of head, or closed for the moment).
bool EndedClosed(LinkState s) {
  return s == LinkState::Closed || s == LinkState::TempClosed || s == LinkState::Xhead;
}

// TempClosed and Xhead also count as ended closed, so such a link is both reported here and a
// barrier to the walk below; Xflow and Xpressure links still join their ends.
bool CouldNotDeliver(LinkState s) {
  return s == LinkState::TempClosed || s == LinkState::Xhead || s == LinkState::Xflow ||
         s == LinkState::Xpressure;
}

}  // namespace

SolveNotes NotesOfSolve(const Network& net, const Solution& solution) {
  SolveNotes notes;
  notes.controls = net.controls.size();
  for (const KeptLine& line : net.rules) {
    // A rule begins with its RULE line.
    std::size_t i = line.text.find_first_not_of(" \t");
    // Only the first four characters after the blanks are compared, in either case; the length
    // test passes over shorter lines.
    if (i != std::string::npos && line.text.size() - i >= 4) {
      std::string word = line.text.substr(i, 4);
      std::transform(word.begin(), word.end(), word.begin(),
                     [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
      if (word == "RULE") ++notes.rules;
    }
  }
  notes.duration = net.times.duration;

  const std::size_t nodes = net.nodes.size();
  for (std::size_t i = 0; i < nodes && i < solution.pressure.size(); ++i) {
    // The negated comparison passes over a NaN pressure too.
    if (net.nodes[i].kind != NodeKind::Junction || !(solution.pressure[i] < 0)) continue;
    ++notes.negativePressures;
    // The strict comparison keeps the lowest id when pressures tie.
    if (notes.lowestNode == kNone || solution.pressure[i] < notes.lowestPressure) {
      notes.lowestPressure = solution.pressure[i];
      notes.lowestNode = static_cast<ElementId>(i);
    }
  }

  const std::size_t links = std::min(net.links.size(), solution.status.size());
  for (std::size_t l = 0; l < links; ++l)
    if (net.links[l].kind != LinkKind::Pipe && CouldNotDeliver(solution.status[l]))
      notes.cannotDeliver.push_back(static_cast<ElementId>(l));

  // Reach from every reservoir and tank through the links that ended open.
  std::vector<std::size_t> start(nodes + 1, 0), adjacent;
  // Counts go one slot up, so that the running sum turns them into each node's first position in
  // adjacent. Links 0-1 and 1-2 count 1, 2, 1 and give starts 0, 1, 3, 4: node 1 owns positions 1
  // and 2.
  for (std::size_t l = 0; l < links; ++l) {
    if (EndedClosed(solution.status[l])) continue;
    ++start[static_cast<std::size_t>(net.links[l].from) + 1];
    ++start[static_cast<std::size_t>(net.links[l].to) + 1];
  }
  for (std::size_t i = 0; i < nodes; ++i) start[i + 1] += start[i];
  adjacent.resize(start[nodes]);
  std::vector<std::size_t> fill(start.begin(), start.end() - 1);
  // This must skip the same links as the counting loop, or entries would run into the next node's
  // range.
  for (std::size_t l = 0; l < links; ++l) {
    if (EndedClosed(solution.status[l])) continue;
    const auto a = static_cast<std::size_t>(net.links[l].from);
    const auto b = static_cast<std::size_t>(net.links[l].to);
    adjacent[fill[a]++] = b;
    adjacent[fill[b]++] = a;
  }
  std::vector<char> reached(nodes, 0);
  std::vector<std::size_t> stack;
  for (std::size_t i = 0; i < nodes; ++i)
    if (net.nodes[i].kind != NodeKind::Junction) {
      reached[i] = 1;
      stack.push_back(i);
    }
  while (!stack.empty()) {
    const std::size_t n = stack.back();
    stack.pop_back();
    for (std::size_t k = start[n]; k < start[n + 1]; ++k)
      if (!reached[adjacent[k]]) {
        // Marking on the push, not on the pop, lets a node enter the stack once only, even in a
        // loop of links.
        reached[adjacent[k]] = 1;
        stack.push_back(adjacent[k]);
      }
  }
  for (std::size_t i = 0; i < nodes; ++i)
    if (!reached[i]) notes.disconnected.push_back(static_cast<ElementId>(i));
  return notes;
}

}  // namespace vorta::hydraulics
