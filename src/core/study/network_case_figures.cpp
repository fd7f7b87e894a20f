/*
 * Turns the figure names asked for in a network study into columns, and each case's outcome into
 * the matching fields of a row. ParseNetworkFigure resolves a name once to a kind and an element
 * id, or DefaultNetworkFigures supplies a list; NetworkFigureHeading and AppendNetworkFigures then
 * work from that list. Headings and rows line up only if both are given the same list in the same
 * order. The ids index the solution's arrays directly, so the network must be the one the figures
 * were parsed against.
 */
#include "core/study/network_case_figures.h"

#include <cmath>
#include <cstddef>

#include "core/study/csv_fields.h"
#include "core/study/name_match.h"

namespace vorta {
namespace {

// One name a user may ask for. The table a row stands in decides whether the name is used alone or
// after an element's name and a dot.
struct FigureName {
  std::string_view name;
  NetworkFigureKind kind;
  std::string_view unit;
};

// A new figure needs a row in one of these tables and a case in AppendNetworkFigures; without the
// case its column stays empty. The list of names in the messages of ParseNetworkFigure is written
// out by hand.
constexpr FigureName kWholeCase[] = {
    {"case", NetworkFigureKind::Case, ""},
    {"converged", NetworkFigureKind::Converged, ""},
    {"status", NetworkFigureKind::Status, ""},
    {"iterations", NetworkFigureKind::Iterations, ""},
    {"relative-error", NetworkFigureKind::RelativeError, ""},
    {"min-pressure", NetworkFigureKind::MinPressure, "psi"},
    {"min-pressure-node", NetworkFigureKind::MinPressureNode, ""},
    {"max-pressure", NetworkFigureKind::MaxPressure, "psi"},
    {"max-pressure-node", NetworkFigureKind::MaxPressureNode, ""},
    {"max-velocity", NetworkFigureKind::MaxVelocity, "ft/s"},
    {"max-velocity-link", NetworkFigureKind::MaxVelocityLink, ""},
};
constexpr FigureName kOfNode[] = {
    {"pressure", NetworkFigureKind::NodePressure, "psi"},
    {"head", NetworkFigureKind::NodeHead, "ft"},
    {"demand", NetworkFigureKind::NodeDemand, "gpm"},
};
constexpr FigureName kOfLink[] = {
    {"flow", NetworkFigureKind::LinkFlow, "gpm"},
    {"velocity", NetworkFigureKind::LinkVelocity, "ft/s"},
    {"headloss", NetworkFigureKind::LinkHeadloss, "ft"},
};

template <std::size_t N>
const FigureName* Lookup(const FigureName (&table)[N], std::string_view name) {
  for (const FigureName& f : table)
    if (SameLetters(f.name, name)) return &f;
  return nullptr;
}

// Each kind stands in just one row of the three tables, so the first match is the right one and
// the order of the loops does not matter.
std::string_view UnitOf(NetworkFigureKind kind) {
  for (const FigureName& f : kWholeCase)
    if (f.kind == kind) return f.unit;
  for (const FigureName& f : kOfNode)
    if (f.kind == kind) return f.unit;
  for (const FigureName& f : kOfLink)
    if (f.kind == kind) return f.unit;
  return "";
}

// An id that is negative or past the end gives NaN, which AppendCsvNumber writes as an empty
// field, so callers need no test of their own.
double At(const std::vector<double>& v, ElementId id) {
  return id >= 0 && static_cast<std::size_t>(id) < v.size() ? v[id] : NAN;
}

// The junction of lowest (or highest) pressure, the first of equals.
ElementId ExtremeJunction(const Network& net, const hydraulics::Solution& s, bool lowest) {
  ElementId best = kNone;
  // Counts on the junctions being the first junctionCount nodes, so that i is both the position in
  // the pressures and the node's id.
  const std::size_t n = std::min<std::size_t>(net.junctionCount, s.pressure.size());
  for (std::size_t i = 0; i < n; ++i) {
    if (!std::isfinite(s.pressure[i])) continue;
    // The strict comparison keeps the earlier of two equals: pressures 20, 15, 15 give index 1 as
    // the lowest. Values that are not finite were passed over above, so best always holds a
    // comparable one.
    if (best == kNone ||
        (lowest ? s.pressure[i] < s.pressure[best] : s.pressure[i] > s.pressure[best]))
      best = static_cast<ElementId>(i);
  }
  return best;
}

ElementId FastestPipe(const Network& net, const hydraulics::Solution& s) {
  ElementId best = kNone;
  for (std::size_t j = 0; j < net.links.size() && j < s.velocity.size(); ++j) {
    // Links of other kinds are left out, whatever their velocity. The comparison below is by size
    // without sign, so -3 beats 2.
    if (net.links[j].kind != LinkKind::Pipe || !std::isfinite(s.velocity[j])) continue;
    if (best == kNone || std::fabs(s.velocity[j]) > std::fabs(s.velocity[best]))
      best = static_cast<ElementId>(j);
  }
  return best;
}

}  // namespace

std::optional<NetworkFigure> ParseNetworkFigure(const Network& net, std::string_view what,
                                                std::string& reason) {
  // Whole-case names come first, as they hold no dot and would fail the split below. The label
  // keeps the spelling as typed, and the heading repeats it.
  if (const FigureName* f = Lookup(kWholeCase, what))
    return NetworkFigure{f->kind, std::string(what), kNone};
  // Split at the last dot, so an element name may hold dots: A.1.head asks for the head of A.1.
  const std::size_t dot = what.rfind('.');
  if (dot == std::string_view::npos || dot == 0) {
    reason = "no figure " + std::string(what) +
             " (case, converged, status, iterations, relative-error, min-pressure, "
             "min-pressure-node, max-pressure, max-pressure-node, max-velocity, "
             "max-velocity-link, NODE.pressure, NODE.head, NODE.demand, LINK.flow, "
             "LINK.velocity, LINK.headloss)";
    return std::nullopt;
  }
  const std::string_view name = what.substr(0, dot), field = what.substr(dot + 1);
  // Node and link fields share no name, so the field alone decides where the element is looked up,
  // and a node and a link of the same name cannot be confused.
  if (const FigureName* f = Lookup(kOfNode, field)) {
    const ElementId id = FindNode(net, name);
    if (id == kNone) {
      reason = "no node " + std::string(name);
      return std::nullopt;
    }
    return NetworkFigure{f->kind, std::string(what), id};
  }
  if (const FigureName* f = Lookup(kOfLink, field)) {
    const ElementId id = FindLink(net, name);
    if (id == kNone) {
      reason = "no link " + std::string(name);
      return std::nullopt;
    }
    return NetworkFigure{f->kind, std::string(what), id};
  }
  reason = "no figure " + std::string(field) +
           " (of a node: pressure, head, demand; of a link: flow, velocity, headloss)";
  return std::nullopt;
}

std::vector<NetworkFigure> DefaultNetworkFigures(const Network& net) {
  std::vector<NetworkFigure> figures{{NetworkFigureKind::Converged, "converged", kNone},
                                     {NetworkFigureKind::Iterations, "iterations", kNone}};
  // The position in net.nodes serves as the id, and nodes that are not junctions get no column.
  for (std::size_t i = 0; i < net.nodes.size(); ++i)
    if (net.nodes[i].kind == NodeKind::Junction)
      figures.push_back({NetworkFigureKind::NodePressure, net.nodes[i].name + ".pressure",
                         static_cast<ElementId>(i)});
  return figures;
}

std::string NetworkFigureHeading(const NetworkFigure& figure) {
  const std::string_view unit = UnitOf(figure.kind);
  // J1.pressure becomes "J1.pressure [psi]"; a figure without a unit, such as iterations, keeps
  // its bare label.
  return unit.empty() ? figure.label : figure.label + " [" + std::string(unit) + "]";
}

void AppendNetworkFigures(std::string& row, const std::vector<NetworkFigure>& figures,
                          const Network& net, long caseNumber, const CaseOutcome& outcome,
                          const hydraulics::Solution& s, const hydraulics::SolveSummary& summary) {
  const bool solved = outcome.status == CaseStatus::Converged;
  ElementId lowest = kNone, highest = kNone, fastest = kNone;
  bool extremesFound = false;
  for (const NetworkFigure& f : figures) {
    // The comma goes in before the value is known, so a figure with nothing to show still leaves
    // an empty field and later columns stay in place. The row continues from whatever it already
    // holds.
    row += ',';
    switch (f.kind) {
      // These figures exist for failed cases too. Their continue goes to the next figure of the
      // loop, while the default break leads on to the figures that need a solution.
      case NetworkFigureKind::Case: row += std::to_string(caseNumber); continue;
      case NetworkFigureKind::Converged:
        row += solved ? "yes" : outcome.status == CaseStatus::NotConverged ? "no" : "failed";
        continue;
      case NetworkFigureKind::Status: AppendCsvText(row, outcome.message); continue;
      case NetworkFigureKind::Iterations:
        if (outcome.iterated) row += std::to_string(outcome.iterations);
        continue;
      default: break;
    }
    // For a case that did not converge the solution is not read at all, and these fields stay
    // empty.
    if (!solved) continue;
    // The scans over all junctions and links run at most once per row, at the first figure that
    // needs a solution, and the later figures share the result.
    if (!extremesFound) {
      lowest = ExtremeJunction(net, s, true);
      highest = ExtremeJunction(net, s, false);
      fastest = FastestPipe(net, s);
      extremesFound = true;
    }
    switch (f.kind) {
      case NetworkFigureKind::RelativeError: AppendCsvNumber(row, summary.relativeError); break;
      case NetworkFigureKind::NodePressure: AppendCsvNumber(row, At(s.pressure, f.id)); break;
      case NetworkFigureKind::NodeHead: AppendCsvNumber(row, At(s.head, f.id)); break;
      case NetworkFigureKind::NodeDemand: AppendCsvNumber(row, At(s.demand, f.id)); break;
      case NetworkFigureKind::LinkFlow: AppendCsvNumber(row, At(s.flow, f.id)); break;
      case NetworkFigureKind::LinkVelocity: AppendCsvNumber(row, At(s.velocity, f.id)); break;
      case NetworkFigureKind::LinkHeadloss: AppendCsvNumber(row, At(s.headLoss, f.id)); break;
      case NetworkFigureKind::MinPressure: AppendCsvNumber(row, At(s.pressure, lowest)); break;
      case NetworkFigureKind::MaxPressure: AppendCsvNumber(row, At(s.pressure, highest)); break;
      case NetworkFigureKind::MaxVelocity:
        // Without sign, to agree with how FastestPipe chose the link; NaN stays NaN and so leaves
        // the field empty.
        AppendCsvNumber(row, std::fabs(At(s.velocity, fastest)));
        break;
      case NetworkFigureKind::MinPressureNode:
        // With no junction of finite pressure the name is left empty, as the pressure itself is.
        if (lowest != kNone) AppendCsvText(row, net.nodes[lowest].name);
        break;
      case NetworkFigureKind::MaxPressureNode:
        if (highest != kNone) AppendCsvText(row, net.nodes[highest].name);
        break;
      case NetworkFigureKind::MaxVelocityLink:
        if (fastest != kNone) AppendCsvText(row, net.links[fastest].name);
        break;
      default: break;
    }
  }
}

}  // namespace vorta
