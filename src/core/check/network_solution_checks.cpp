/*
 * Turns the outcome of an engine run into findings, first about the run itself and then about
 * single junctions and links. CheckNetworkSolution calls RunFindings, stops there unless the run
 * converged, and otherwise goes on to NodeFindings and LinkFindings. The engine's heads,
 * pressures, flows and velocities are converted to the file's units before they meet a limit or a
 * valve setting, so figures and limits compare like with like. The functions keep no state between
 * them: each reads the network and the solution and appends to the caller's list, so the order of
 * the calls is the order of the findings.
 */
#include "core/check/network_solution_checks.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>

#include "core/check/figure_text.h"
#include "core/network/file_unit_names.h"

namespace vorta {
namespace {

using hydraulics::LinkState;
using hydraulics::Termination;

// Guards the reads of the solution's vectors, which may be shorter than the network's own lists. A
// negative node id turns into a huge index when converted to std::size_t, so it fails the test as
// well.
bool Has(const std::vector<double>& v, std::size_t i) { return i < v.size(); }

// Gives an empty string for an id outside the node list, which RunFindings takes to mean that no
// node can be named.
std::string NodeName(const Network& net, ElementId id) {
  return id >= 0 && static_cast<std::size_t>(id) < net.nodes.size() ? net.nodes[id].name
                                                                    : std::string();
}

void RunFindings(const Network& net, const hydraulics::SolveSummary& summary,
                 std::vector<Finding>& findings) {
  // There is no default branch: each way a run can end has its own answer, and a converged run
  // adds nothing here.
  switch (summary.termination) {
    case Termination::Converged: return;
    case Termination::IterationLimit:
    case Termination::Unbalanced: {
      std::string text = "the solve did not converge in " + std::to_string(summary.iterations) +
                         " trials (relative flow change " + FigureText(summary.relativeError) +
                         " left); raise TRIALS in [OPTIONS], or look for a pump, valve or "
                         "closed link that switches back and forth";
      // With a known worst node the finding is tied to that node and the text is prefixed with its
      // name; without one the same text goes out as a finding on the whole model.
      const std::string node = NodeName(net, summary.worstNode);
      findings.push_back(
          node.empty() ? ModelFinding(Severity::Error, "not-converged", text)
                       : NodeFinding(Severity::Error, "not-converged", node,
                                     "the largest head error is at node " + node + ": " + text));
      return;
    }
    case Termination::Singular: {
      // The node comes by name from the engine's status here, not by index from worstNode, and may
      // be empty.
      const std::string& node = summary.status.node;
      const std::string text = "the network's equations are singular" +
                               (node.empty() ? std::string() : " at node " + node) +
                               ", so it cannot be solved; look for a part of the network that "
                               "only closed links or pumps join to a reservoir or tank";
      findings.push_back(node.empty() ? ModelFinding(Severity::Error, "singular", text)
                                      : NodeFinding(Severity::Error, "singular", node, text));
      return;
    }
    case Termination::InvalidNetwork:
      findings.push_back(ModelFinding(
          Severity::Error, "not-solved",
          "the engine refused the network: " + summary.status.text + "; mend what it names"));
      return;
  }
}

// Negative pressures go straight to the findings while low ones wait in a list of their own, so
// all the negative ones come first and each group keeps node order. With a minimum of 20 and
// pressures of 15, -3 and 18, the findings are for -3, then 15, then 18.
void NodeFindings(const Network& net, const hydraulics::Solution& s, const NetworkLimits& limits,
                  std::vector<Finding>& findings) {
  const FileUnitNames units = UnitNamesOf(net);
  const std::size_t n = static_cast<std::size_t>(net.junctionCount);
  std::vector<Finding> low;
  // Relies on the junctions standing before the other nodes in net.nodes, since the first
  // junctionCount entries are the ones judged.
  for (std::size_t i = 0; i < n && i < net.nodes.size(); ++i) {
    // Leaving the loop loses nothing: a vector too short for index i is too short for every later
    // one.
    if (!Has(s.pressure, i) || !Has(s.head, i)) break;
    const NetworkNode& node = net.nodes[i];
    // The conversion to file units takes the elevation in feet, whereas a metric file holds
    // metres: 30.48 m becomes 30.48 / 0.3048 = 100 ft.
    const double elevationFt = units.us ? node.elevation : node.elevation / MetresPerFoot;
    const double p = PressureInFileUnits(net, s.head[i], elevationFt, s.pressure[i]);
    const std::string shown = FigureText(p) + " " + std::string(units.pressure);
    // Testing for below zero first gives a junction at most one finding. With the default minimum
    // of 0 the low-pressure branch can never be reached.
    if (p < 0)
      findings.push_back(NodeFinding(
          Severity::Warning, "negative-pressure", node.name,
          "junction " + node.name + " has a pressure of " + shown +
              ", below zero, so the pipe would draw a vacuum there and the demand cannot be met; "
              "raise the supply head or lower the demand, or solve with pressure-driven demand"));
    else if (p < limits.minPressure)
      low.push_back(NodeFinding(Severity::Warning, "low-pressure", node.name,
                                "junction " + node.name + " has a pressure of " + shown +
                                    ", below the " + FigureText(limits.minPressure) + " " +
                                    std::string(units.pressure) +
                                    " allowed; raise the supply head or enlarge the pipes "
                                    "that feed it"));
  }
  findings.insert(findings.end(), low.begin(), low.end());
}

// A valve's setting with its unit: a pressure, a flow or (TCV) a loss coefficient.
std::string SettingText(const Network& net, const Link& l) {
  // The kinds left to the default branch have settings without a unit, so the bare number is
  // shown.
  const FileUnitNames units = UnitNamesOf(net);
  switch (l.valveKind) {
    case ValveKind::PRV:
    case ValveKind::PSV:
    case ValveKind::PBV: return FigureText(l.setting) + " " + std::string(units.pressure);
    case ValveKind::FCV: return FigureText(l.setting) + " " + std::string(units.flow);
    default: return FigureText(l.setting);
  }
}

// Why a valve does not hold its setting (" (...)"), or empty: the engine's own word (a valve
// released from a singular system, an FCV that cannot pass its flow), a PRV left open with less
// than its setting downstream, a PSV left open with less than its setting upstream.
std::string ValveShortfall(const Network& net, const hydraulics::Solution& s, std::size_t j,
                           LinkState state) {
  // The engine's state is looked at before any pressure, as a released valve has its reason
  // already. The figures are compared only for a valve left wide open.
  const Link& l = net.links[j];
  if (state == LinkState::Xpressure || state == LinkState::TempClosed)
    return " (the engine had to release it)";
  if (state == LinkState::Xflow) return " (the flow is not there to be had)";
  // Only a valve that is meant to control (Active) and yet stands fully open can fall short from
  // here on; one fixed open or closed by its status has no setting to hold.
  if (l.status != LinkStatus::Active || state != LinkState::Open) return "";
  const bool us = IsUsCustomary(net.options.flowUnits);
  // Indexes head and pressure without a check, so Has must be asked for both vectors before each
  // call, as the PRV and PSV cases do.
  auto pressureAt = [&](ElementId n) {
    const double elevationFt = us ? net.nodes[n].elevation : net.nodes[n].elevation / MetresPerFoot;
    return PressureInFileUnits(net, s.head[n], elevationFt, s.pressure[n]);
  };
  // The margin is 1 % of the setting but at least 0.01, which keeps rounding from raising a
  // finding. A setting of 50 gives 0.5, so 49.4 is reported and 49.6 is not; a setting of 0.2
  // gives 0.01.
  const double tolerance = 0.01 * std::max(1.0, std::fabs(l.setting));
  switch (l.valveKind) {
    // A PRV governs the pressure after it, so its end node (to) is judged; a PSV governs the
    // pressure before it, so its start node (from) is.
    case ValveKind::PRV:
      if (Has(s.head, l.to) && Has(s.pressure, l.to) && pressureAt(l.to) < l.setting - tolerance)
        return " (it is wide open and " + FigureText(pressureAt(l.to)) + " " +
               std::string(UnitNamesOf(net).pressure) + " reach the far side)";
      return "";
    case ValveKind::PSV:
      if (Has(s.head, l.from) && Has(s.pressure, l.from) &&
          pressureAt(l.from) < l.setting - tolerance)
        return " (it is wide open and only " + FigureText(pressureAt(l.from)) + " " +
               std::string(UnitNamesOf(net).pressure) + " stand before it)";
      return "";
    case ValveKind::FCV:
      if (Has(s.flow, j) && FlowInFileUnits(net, s.flow[j]) < l.setting - tolerance)
        return " (it is wide open and passes " + FigureText(FlowInFileUnits(net, s.flow[j])) + " " +
               std::string(UnitNamesOf(net).flow) + ")";
      return "";
    default: return "";
  }
}

// Several findings can come from one link, for instance a fast pipe in a list that also names its
// neighbours; they follow link order because nothing is sorted here.
void LinkFindings(const Network& net, const hydraulics::Solution& s, const NetworkLimits& limits,
                  std::vector<Finding>& findings) {
  const FileUnitNames units = UnitNamesOf(net);
  for (std::size_t j = 0; j < net.links.size(); ++j) {
    const Link& l = net.links[j];
    // A link without a recorded state counts as open, which raises no check-valve or pump finding;
    // an active valve is then judged by its figures alone.
    const LinkState state = j < s.status.size() ? s.status[j] : LinkState::Open;
    if (l.kind == LinkKind::Pipe && Has(s.velocity, j)) {
      // The sign of the velocity only tells the direction of flow, so the limit is held against
      // its size.
      const double v = std::fabs(VelocityInFileUnits(net, s.velocity[j]));
      if (v > limits.maxVelocity)
        findings.push_back(
            ItemFinding(Severity::Warning, "high-velocity", l.name,
                        "pipe " + l.name + " runs at " + FigureText(v) + " " +
                            std::string(units.velocity) + ", above the " +
                            FigureText(limits.maxVelocity) + " " + std::string(units.velocity) +
                            " allowed; use a larger diameter or share the flow with another pipe"));
      // A pipe that the file itself closes is left out, because there the closed state is by
      // request and not the work of the check valve.
      if (l.checkValve && state == LinkState::Closed && l.status != LinkStatus::Closed)
        findings.push_back(ItemFinding(
            Severity::Warning, "check-valve-closed", l.name,
            "the check valve of pipe " + l.name +
                " is shut: the heads would drive the flow backwards through it, so it carries "
                "none; check that the pipe's start and end nodes are the right way round"));
    }
    // Xflow means too much flow is asked of the pump, while the other two states mean too much
    // head; the text below picks its wording by that.
    if (l.kind == LinkKind::Pump &&
        (state == LinkState::Xhead || state == LinkState::Xflow || state == LinkState::TempClosed))
      findings.push_back(ItemFinding(
          Severity::Warning, "pump-cannot-deliver", l.name,
          "pump " + l.name +
              (state == LinkState::Xflow
                   ? " cannot deliver the flow asked of it, beyond the end of its curve"
                   : " cannot deliver the head asked of it, so it was shut off") +
              "; use a pump with a higher curve or a higher speed, or lower the head it works "
              "against"));
    if (l.kind == LinkKind::Valve) {
      // An empty reason means that the valve holds its setting or is not judged, so no finding is
      // made.
      const std::string why = ValveShortfall(net, s, j, state);
      if (!why.empty())
        findings.push_back(ItemFinding(Severity::Warning, "valve-cannot-deliver", l.name,
                                       "valve " + l.name + " cannot hold its setting of " +
                                           SettingText(net, l) + why +
                                           "; lower its setting or raise the supply upstream"));
    }
  }
}

}  // namespace

double DefaultMaxVelocity(const Network& net) {
  return IsUsCustomary(net.options.flowUnits) ? 10 : 3;
}

void CheckNetworkSolution(const Network& net, const hydraulics::Solution& solution,
                          const hydraulics::SolveSummary& summary, const NetworkLimits& limits,
                          std::vector<Finding>& findings) {
  RunFindings(net, summary, findings);
  // The figures of a run that did not converge are no solution, and judging them against the
  // limits would add findings about pressures and velocities that do not exist.
  if (summary.termination != Termination::Converged) return;
  NodeFindings(net, solution, limits, findings);
  LinkFindings(net, solution, limits, findings);
}

}  // namespace vorta
