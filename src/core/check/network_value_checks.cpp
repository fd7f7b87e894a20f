/*
 * Judges the values entered for each link without solving anything. CheckNetworkValues walks the
 * links once and hands each to the checks for its kind, and each check appends at most one
 * finding. The checks pick thresholds and unit names by the network's unit system, so values are
 * compared as the file gives them. Values that cannot be solved with are errors, while those that
 * are merely unlikely are warnings.
 */
#include "core/check/network_value_checks.h"

#include <cmath>
#include <cstddef>
#include <string>

#include "core/check/figure_text.h"
#include "core/network/file_unit_names.h"

namespace vorta {
namespace {

std::string WithUnit(double value, std::string_view unit) {
  return FigureText(value) + " " + std::string(unit);
}

// Only pipes and valves reach this through CheckDiameter, so the default branch stands for a pipe.
const char* LinkWord(const Link& l) {
  switch (l.kind) {
    case LinkKind::Pump: return "pump";
    case LinkKind::Valve: return "valve";
    default: return "pipe";
  }
}

void CheckDiameter(const Network& net, const Link& l, std::vector<Finding>& findings) {
  const FileUnitNames units = UnitNamesOf(net);
  const double smallest = units.us ? SmallestDiameterIn : SmallestDiameterMm;
  // The test for a finite number is needed because an infinite diameter would pass the comparison.
  if (std::isfinite(l.diameter) && l.diameter >= smallest) return;
  // Written as a negation so that a NaN counts as impossible along with zero and negative values.
  // In US units 0 in is an error, 0.05 in a warning, and 0.1 in passes.
  const bool impossible = !(l.diameter > 0);
  findings.push_back(
      ItemFinding(impossible ? Severity::Error : Severity::Warning, "implausible-diameter", l.name,
                  std::string(LinkWord(l)) + " " + l.name + " has a diameter of " +
                      WithUnit(l.diameter, units.diameter) + ", " +
                      (impossible ? "which no pipe has"
                                  : "below the " + WithUnit(smallest, units.diameter) +
                                        " of any real pipe (a placeholder?)") +
                      "; enter its inside diameter"));
}

void CheckLength(const Network& net, const Link& l, std::vector<Finding>& findings) {
  const FileUnitNames units = UnitNamesOf(net);
  const double shortest = units.us ? ShortestLengthFt : ShortestLengthM;
  if (std::isfinite(l.length) && l.length >= shortest) return;
  // The same split as for diameters: in metric units a length of 0 m or NaN is an error, 0.0002 m
  // a warning, and 0.0003 m passes.
  const bool impossible = !(l.length > 0);
  findings.push_back(
      ItemFinding(impossible ? Severity::Error : Severity::Warning, "zero-length", l.name,
                  "pipe " + l.name + " has a length of " + WithUnit(l.length, units.length) +
                      (impossible ? "" : ", as good as none") +
                      "; enter its length (a short connection still has a length of its own)"));
}

// Each head-loss law reads the roughness as a different quantity, so the switch sets the test, the
// name of the figure and the range quoted, all for one shared message. The result is never more
// than a warning.
void CheckRoughness(const Network& net, const Link& l, std::vector<Finding>& findings) {
  const FileUnitNames units = UnitNamesOf(net);
  const double r = l.roughness;
  std::string range;
  bool inRange = true;
  std::string what = FigureText(r);
  switch (net.options.headloss) {
    case HeadlossFormula::HazenWilliams:
      inRange = r >= HazenWilliamsLowest && r <= HazenWilliamsHighest;
      what = "a Hazen-Williams C of " + what;
      range = "20 to 200";
      break;
    case HeadlossFormula::DarcyWeisbach: {
      // millifeet over inches, or mm over mm
      const double relative = units.us ? (r / 1000) / (l.diameter / 12) : r / l.diameter;
      // The limit applies to roughness over diameter, both brought to one unit: 0.5 millift in a
      // 12 in pipe is 0.0005 ft / 1 ft = 0.0005, well under 0.05. Without a positive diameter the
      // ratio means nothing, so only the sign of the roughness is judged and CheckDiameter reports
      // the diameter.
      inRange = r >= 0 && (!(l.diameter > 0) || relative <= DarcyRelativeHighest);
      what = "a Darcy-Weisbach roughness of " + WithUnit(r, units.us ? "millift" : "mm");
      range = "0 up to 0.05 of the diameter";
      break;
    }
    case HeadlossFormula::ChezyManning:
      inRange = r >= ManningLowest && r <= ManningHighest;
      what = "a Manning n of " + what;
      range = "0.005 to 0.05";
      break;
  }
  // An infinite roughness can still be in range at this point, in the Darcy-Weisbach case without
  // a usable diameter, so it is caught here.
  if (inRange && std::isfinite(r)) return;
  findings.push_back(
      ItemFinding(Severity::Warning, "roughness-out-of-range", l.name,
                  "pipe " + l.name + " has " + what + ", outside the " + range +
                      " its head-loss law holds for; enter the roughness of its material"));
}

void CheckPumpCurve(const Network& net, const Link& l, std::vector<Finding>& findings) {
  // Pumps not driven by a head curve, or whose curve index points outside the list, have no points
  // to judge.
  if (l.pumpKind != PumpKind::HeadCurve || l.headCurve < 0 ||
      static_cast<std::size_t>(l.headCurve) >= net.curves.size())
    return;
  const Curve& c = net.curves[l.headCurve];
  for (std::size_t i = 1; i < c.y.size() && i < c.x.size(); ++i) {
    // Both steps must be strict, so a level head or a repeated flow fails too. For (0, 100), (500,
    // 80), (1000, 80) the pair at i = 2 fails because 80 is not below 80, and the message names
    // points 2 and 3, counted from one.
    if (c.y[i] < c.y[i - 1] && c.x[i] > c.x[i - 1]) continue;
    findings.push_back(ItemFinding(
        Severity::Error, "pump-curve-rises", l.name,
        "the head of pump " + l.name + "'s curve " + c.name + " does not fall from point " +
            std::to_string(i) + " (" + FigureText(c.x[i - 1]) + ", " + FigureText(c.y[i - 1]) +
            ") to point " + std::to_string(i + 1) + " (" + FigureText(c.x[i]) + ", " +
            FigureText(c.y[i]) +
            "), so the pump cannot be solved; give the curve rising flows and falling heads"));
    // Only the first bad pair is reported, so one faulty curve gives one finding per pump.
    return;
  }
  // A single point has no neighbour to compare with and never enters the loop; it must instead
  // have a positive head and flow.
  if (c.y.size() == 1 && !(c.y[0] > 0 && c.x[0] > 0))
    findings.push_back(
        ItemFinding(Severity::Error, "pump-curve-rises", l.name,
                    "pump " + l.name + "'s one-point curve " + c.name +
                        " needs a positive flow and head; give its design flow and head"));
}

void CheckValveSetting(const Network& net, const Link& l, std::vector<Finding>& findings) {
  const FileUnitNames units = UnitNamesOf(net);
  const char* meaning = nullptr;
  std::string_view unit;
  // Settles what the setting means before judging it. An empty unit marks a plain number, and a
  // GPV leaves at once.
  switch (l.valveKind) {
    case ValveKind::PRV:
    case ValveKind::PSV:
    case ValveKind::PBV:
      meaning = "a pressure";
      unit = units.pressure;
      break;
    case ValveKind::FCV:
      meaning = "a flow";
      unit = units.flow;
      break;
    case ValveKind::TCV: meaning = "a loss coefficient"; break;
    case ValveKind::GPV: return;  // its curve is its setting
    case ValveKind::PCV: meaning = "a percent open"; break;
  }
  // Zero is allowed for every kind judged here; a NaN fails the first comparison and infinity the
  // second test.
  if (l.setting >= 0 && std::isfinite(l.setting)) return;
  // Indexed by the enum's value, so the names must stay in the order in which ValveKind declares
  // its kinds.
  static constexpr const char* kNames[] = {"PRV", "PSV", "PBV", "FCV", "TCV", "GPV", "PCV"};
  findings.push_back(ItemFinding(
      Severity::Error, "bad-valve-setting", l.name,
      std::string(kNames[static_cast<int>(l.valveKind)]) + " " + l.name + " has a setting of " +
          (unit.empty() ? FigureText(l.setting) : WithUnit(l.setting, unit)) +
          ", but its setting is " + meaning +
          ", which cannot be below zero; enter the setting it is to hold"));
}

}  // namespace

// The order of the calls is the order of the findings within a link: diameter, then length, then
// roughness for a pipe.
void CheckNetworkValues(const Network& net, std::vector<Finding>& findings) {
  for (const Link& l : net.links) {
    switch (l.kind) {
      case LinkKind::Pipe:
        CheckDiameter(net, l, findings);
        CheckLength(net, l, findings);
        CheckRoughness(net, l, findings);
        break;
      case LinkKind::Valve:
        CheckDiameter(net, l, findings);
        CheckValveSetting(net, l, findings);
        break;
      case LinkKind::Pump: CheckPumpCurve(net, l, findings); break;
      case LinkKind::ModelItem: break;  // the model review judges a model's items
    }
  }
}

}  // namespace vorta
