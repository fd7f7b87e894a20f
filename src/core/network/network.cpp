/*
 * Compares networks, sorts flow units into unit systems and finds elements by name. The lookups
 * are a snapshot: IndexNames fills them from the element vectors, and the Find functions read only
 * them. It must therefore run again after elements are added, removed, reordered or renamed, or
 * the ids found will be out of date.
 */
#include "core/network/network.h"

namespace vorta {

bool IsUsCustomary(FlowUnits units) {
  switch (units) {
    case FlowUnits::CFS:
    case FlowUnits::GPM:
    case FlowUnits::MGD:
    case FlowUnits::IMGD:
    case FlowUnits::AFD: return true;
    // Units not listed above count as SI, including any added later.
    default: return false;
  }
}

// Kept lines compare by text alone. The junction count is compared too, so a network not yet
// indexed can differ from its indexed twin.
bool Network::operator==(const Network& other) const {
  // The lookups follow from the vectors; two equal networks have equal lookups.
  return title == other.title && nodes == other.nodes && links == other.links &&
         curves == other.curves && patterns == other.patterns && options == other.options &&
         times == other.times && energy == other.energy && controls == other.controls &&
         rules == other.rules && report == other.report && reactions == other.reactions &&
         labels == other.labels && backdrop == other.backdrop && tags == other.tags &&
         junctionCount == other.junctionCount;
}

namespace {

template <typename Element>
void IndexOf(const std::vector<Element>& elements, NameIndex& index) {
  index.clear();
  index.reserve(elements.size());
  // emplace does not replace an entry, so of two elements with the same name the first is found.
  for (std::size_t i = 0; i < elements.size(); ++i)
    index.emplace(elements[i].name, static_cast<ElementId>(i));
}

ElementId Find(const NameIndex& index, std::string_view name) {
  auto it = index.find(name);
  return it == index.end() ? kNone : it->second;
}

}  // namespace

void IndexNames(Network& net) {
  IndexOf(net.nodes, net.nodeIndex);
  IndexOf(net.links, net.linkIndex);
  IndexOf(net.curves, net.curveIndex);
  IndexOf(net.patterns, net.patternIndex);
  net.junctionCount = 0;
  for (const NetworkNode& n : net.nodes)
    if (n.kind == NodeKind::Junction) ++net.junctionCount;
}

ElementId FindNode(const Network& net, std::string_view name) { return Find(net.nodeIndex, name); }
ElementId FindLink(const Network& net, std::string_view name) { return Find(net.linkIndex, name); }
ElementId FindCurve(const Network& net, std::string_view name) {
  return Find(net.curveIndex, name);
}
ElementId FindPattern(const Network& net, std::string_view name) {
  return Find(net.patternIndex, name);
}

}  // namespace vorta
