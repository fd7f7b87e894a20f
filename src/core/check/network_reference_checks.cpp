/*
 * Walks every node and link once, marking each pattern and curve it refers to, and reports on the
 * way the pumps and GPVs whose needed curve is absent. The default pattern is settled after the
 * walk, because its use depends on whether some demand names no pattern. What is still unmarked at
 * the end becomes a note.
 */
#include "core/check/network_reference_checks.h"

#include <cstddef>
#include <string>

namespace vorta {
namespace {

bool Refers(ElementId id, std::size_t count) {
  return id >= 0 && static_cast<std::size_t>(id) < count;
}

// Ignores an id that points at no entry, so callers can pass optional references without testing
// them first.
void Use(ElementId id, std::vector<char>& used) {
  if (Refers(id, used.size())) used[id] = 1;
}

}  // namespace

void CheckNetworkReferences(const Network& net, std::vector<Finding>& findings) {
  std::vector<char> patternUsed(net.patterns.size(), 0), curveUsed(net.curves.size(), 0);
  bool defaultUsed = false;

  for (const NetworkNode& n : net.nodes) {
    for (const Demand& d : n.demands) {
      // Such a demand follows the default pattern, which is looked up by name after the loops.
      if (d.pattern == kNone) defaultUsed = true;
      Use(d.pattern, patternUsed);
    }
    Use(n.headPattern, patternUsed);
    Use(n.volumeCurve, curveUsed);
  }
  for (const Link& l : net.links) {
    if (l.kind == LinkKind::Pump) {
      if (l.pumpKind == PumpKind::HeadCurve && !Refers(l.headCurve, net.curves.size()))
        findings.push_back(ItemFinding(
            Severity::Error, "missing-curve", l.name,
            "pump " + l.name +
                " has neither a head curve nor a power, so it cannot be solved; give it a HEAD "
                "curve of [CURVES] or a POWER"));
      Use(l.headCurve, curveUsed);
      Use(l.efficiencyCurve, curveUsed);
      Use(l.speedPattern, patternUsed);
      Use(l.pricePattern, patternUsed);
    }
    if (l.kind == LinkKind::Valve) {
      // A curve is demanded of a GPV alone, but a curve named by another kind of valve still
      // counts as used below.
      if (l.valveKind == ValveKind::GPV && !Refers(l.valveCurve, net.curves.size()))
        findings.push_back(ItemFinding(
            Severity::Error, "missing-curve", l.name,
            "GPV " + l.name +
                " has no head-loss curve, so it cannot be solved; name a curve of [CURVES] as "
                "its setting"));
      Use(l.valveCurve, curveUsed);
    }
  }
  Use(net.energy.globalPricePattern, patternUsed);

  // EPANET takes a default pattern it cannot find as no pattern at all (every multiplier 1),
  // which is right only for the built-in name "1".
  const ElementId defaultPattern = FindPattern(net, net.options.defaultPattern);
  // A default pattern that exists is marked only when some demand relies on it; otherwise, unless
  // something else names it, it is listed as unused below.
  if (defaultPattern != kNone)
    Use(defaultUsed ? defaultPattern : kNone, patternUsed);
  else if (defaultUsed && net.options.defaultPattern != "1")
    findings.push_back(ModelFinding(
        Severity::Warning, "missing-pattern",
        "the default pattern " + net.options.defaultPattern +
            " of [OPTIONS] is not in [PATTERNS], so demands without a pattern of their own stay "
            "at their base values; define the pattern or name one that is there"));

  // Must come after every Use call above, or entries marked later would be reported as unused.
  for (std::size_t i = 0; i < net.patterns.size(); ++i)
    if (!patternUsed[i])
      findings.push_back(ItemFinding(
          Severity::Note, "unused-pattern", net.patterns[i].name,
          "pattern " + net.patterns[i].name +
              " is used by no demand, reservoir, pump or price; delete it or give it to the "
              "element it was meant for"));
  for (std::size_t i = 0; i < net.curves.size(); ++i)
    if (!curveUsed[i])
      findings.push_back(ItemFinding(
          Severity::Note, "unused-curve", net.curves[i].name,
          "curve " + net.curves[i].name +
              " is used by no pump, valve or tank; delete it or give it to the element it was "
              "meant for"));
}

}  // namespace vorta
