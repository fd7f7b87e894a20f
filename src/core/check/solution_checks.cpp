/*
 * Compares the derived figures of a solved model with the limits of the review and appends a
 * warning for each breach. CheckSolution goes through all items first, passing those with pipe or
 * pump figures to CheckPipe or CheckPump, and then through the nodes. Whether a flow lies under
 * its floor or off its curve is already decided in the figures; here those flags are only put into
 * words, whereas velocity and pressure are compared with the options.
 */
#include "core/check/solution_checks.h"

#include <cmath>
#include <string>

#include "core/check/figure_text.h"

namespace vorta {
namespace {

// The two tests are independent, so one pipe can get both findings.
void CheckPipe(const ItemFigures& item, const PipeFigures& pipe, const CheckOptions& options,
               std::vector<Finding>& out) {
  if (pipe.belowFloor)
    out.push_back(ItemFinding(
        Severity::Warning, "below-floor-flow", item.name,
        "pipe " + item.name + " carries " + FigureText(item.flow) + " gpm at Reynolds " +
            FigureText(pipe.reynolds) + ", below 5000 (" + FigureText(pipe.floorFlow) +
            " gpm), where its friction follows the linear law instead, so its pressure drop "
            "there is approximate; nothing to do if it is meant to carry so little, otherwise "
            "check its diameter and the network around it"));
  // The velocity carries a sign for direction, so its size is compared; a pipe exactly at the
  // limit passes.
  if (std::fabs(pipe.velocity) > options.maxVelocity)
    out.push_back(ItemFinding(
        Severity::Warning, "high-velocity", item.name,
        "pipe " + item.name + " runs at " + FigureText(std::fabs(pipe.velocity)) +
            " ft/s, above the " + FigureText(options.maxVelocity) +
            " ft/s allowed; use a larger diameter or share the flow with another pipe"));
}

void CheckPump(const ItemFigures& item, const PumpFigures& pump, std::vector<Finding>& out) {
  const std::string percent = FigureText(pump.percentOfRated) + " % of its rated flow";
  if (pump.belowFloor)
    out.push_back(ItemFinding(
        Severity::Warning, "below-floor-flow", item.name,
        "pump " + item.name + " runs at " + percent + " (" + FigureText(item.flow) +
            " gpm), below the " + FigureText(PumpFloorPercent) +
            " % where its flow follows the linear law instead of its curve; it is nearly shut "
            "off: check its curve against the pressure the system needs"));
  // The floor flag and the curve flag are tested separately, so a pump with both set gets two
  // findings.
  if (!pump.offCurve) return;
  // The flag alone does not tell which end of the curve was left, but the sign does: -20 % of the
  // rated flow is reported as reversed, 170 % as beyond the curve's end at 150 %.
  if (pump.percentOfRated < 0)
    out.push_back(ItemFinding(
        Severity::Warning, "pump-off-curve", item.name,
        "pump " + item.name + "'s flow is reversed (" + FigureText(item.flow) +
            " gpm): liquid runs back through it, against its curve; check its direction (the "
            "upstream node is its suction) and the pressures it works against"));
  else
    out.push_back(ItemFinding(
        Severity::Warning, "pump-off-curve", item.name,
        "pump " + item.name + " runs at " + percent + " (" + FigureText(item.flow) +
            " gpm), beyond the " + FigureText(PumpCurveEndPercent) +
            " % its curve is given for, so its pressure there is extrapolated; use a larger "
            "pump or check the system's resistance"));
}

}  // namespace

void CheckSolution(const DerivedFigures& figures, const CheckOptions& options,
                   std::vector<Finding>& out) {
  for (const ItemFigures& item : figures.items) {
    // An item with neither pipe nor pump figures passes through without a finding.
    if (item.pipe) CheckPipe(item, *item.pipe, options, out);
    if (item.pump) CheckPump(item, *item.pump, out);
  }
  // Inlet/outlet nodes hold the pressures the model gives them.
  for (const NodeFigures& node : figures.nodes) {
    // Only a pressure strictly below the limit counts: with a minimum of 20 psig, 19.9 is reported
    // and 20 is not.
    if (!node.interior || !(node.pressure < options.minPressure)) continue;
    out.push_back(NodeFinding(Severity::Warning, "low-pressure", node.name,
                              "node " + node.name + " is at " + FigureText(node.pressure) +
                                  " psig, below the " + FigureText(options.minPressure) +
                                  " psig allowed; raise the supply pressure, lower "
                                  "the node or enlarge the pipes that feed it"));
  }
}

}  // namespace vorta
