/*
 * Turns the notes of a solve into sentences, one string for each kind of note that applies; a
 * solve with nothing to report gives an empty vector. The notes hold counts and ids, and the
 * network and the solution are looked up to put names and link states to them. Pressures are
 * worded in the caller's output units.
 */
#include "batch/solve/network_warnings.h"

#include <cstddef>
#include <cstdio>

#include "batch/solve/network_figures.h"

namespace vorta {
namespace {

// With 12 ids the list shows ten names and then " and 2 more".
constexpr std::size_t kNamesListed = 10;

// The words may carry their verb, so that it agrees with the count: "1 node is", "3 nodes are".
std::string Plural(std::size_t n, const char* one, const char* many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

std::string Clock(long seconds) {
  // Hours run on past a day: 93784 seconds give "26:03:04".
  char buf[32];
  std::snprintf(buf, sizeof buf, "%ld:%02ld:%02ld", seconds / 3600, seconds / 60 % 60,
                seconds % 60);
  return buf;
}

const char* Why(hydraulics::LinkState s) {
  using hydraulics::LinkState;
  switch (s) {
    case LinkState::Xhead: return "cannot deliver the head, closed";
    case LinkState::Xflow: return "cannot deliver the flow";
    case LinkState::Xpressure: return "cannot deliver the pressure";
    // Takes in TempClosed, which the caller also passes for a link that has no state.
    default: return "closed, cannot deliver";
  }
}

// `name` turns an id into its text and is called just for the ids that are listed, however long
// the vector is.
template <typename Name>
std::string Listed(const std::vector<ElementId>& ids, Name name) {
  std::string text;
  for (std::size_t i = 0; i < ids.size() && i < kNamesListed; ++i) {
    if (i > 0) text += ", ";
    text += name(ids[i]);
  }
  if (ids.size() > kNamesListed)
    text += " and " + std::to_string(ids.size() - kNamesListed) + " more";
  return text;
}

}  // namespace

std::vector<std::string> NetworkWarnings(const Network& net, const hydraulics::SolveNotes& notes,
                                         const hydraulics::Solution& solution,
                                         const OutputUnits& units) {
  std::vector<std::string> w;
  if (notes.controls > 0)
    w.push_back(Plural(notes.controls, "control", "controls") +
                " of [CONTROLS]: only what they set at time 0 is solved");
  if (notes.rules > 0)
    w.push_back(Plural(notes.rules, "rule", "rules") +
                " of [RULES] not applied: rules act after the first time step, and only time 0 "
                "is solved");
  if (notes.duration > 0)
    w.push_back("the file's DURATION is " + Clock(notes.duration) +
                ": only time 0 is solved, the later pattern periods are not");
  // lowestPressure and lowestNode are read just when some pressure is negative; the node must then
  // be a valid index.
  if (notes.negativePressures > 0) {
    char value[64];
    std::snprintf(value, sizeof value, "%.2f",
                  FromUs(notes.lowestPressure, units.pressure, 0.4333));
    w.push_back(Plural(notes.negativePressures, "junction has", "junctions have") +
                " a negative pressure, the lowest " + value + " " +
                std::string(InfoOf(units.pressure).symbol) + " at " +
                NameText(net.nodes[static_cast<std::size_t>(notes.lowestNode)].name));
  }
  if (!notes.cannotDeliver.empty())
    w.push_back(
        Plural(notes.cannotDeliver.size(), "pump or valve", "pumps and valves") +
        " could not deliver what was asked: " + Listed(notes.cannotDeliver, [&](ElementId l) {
          // The lambda captures by reference, which holds because Listed calls it before this
          // statement ends.
          const Link& link = net.links[static_cast<std::size_t>(l)];
          // A link id past the end of the states falls back to TempClosed, worded "closed, cannot
          // deliver".
          const hydraulics::LinkState s = static_cast<std::size_t>(l) < solution.status.size()
                                              ? solution.status[static_cast<std::size_t>(l)]
                                              : hydraulics::LinkState::TempClosed;
          return std::string(LinkKindName(link)) + " " + NameText(link.name) + " (" + Why(s) + ")";
        }));
  if (!notes.disconnected.empty())
    w.push_back(Plural(notes.disconnected.size(), "node is", "nodes are") +
                " joined to no reservoir or tank by an open link: " +
                Listed(notes.disconnected, [&](ElementId n) {
                  return NameText(net.nodes[static_cast<std::size_t>(n)].name);
                }));
  return w;
}

}  // namespace vorta
