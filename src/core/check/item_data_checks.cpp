/*
 * Checks the numbers of each item by itself, without looking at its neighbours or at a solution.
 * The item's type decides what its fields mean: D1 is a diameter for a pipe, a Cv for a valve, a
 * pressure for a pump or an inlet/outlet. Pipes and valves are tested value by value, while a
 * pump's values are tested in steps, since its curve can be evaluated only once they are usable.
 */
#include "core/check/item_data_checks.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include "core/check/figure_text.h"
#include "core/solver/element_equations.h"

namespace vorta {
namespace {

// A value the equations cannot use: negative, or not a finite number.
bool Unusable(double value) { return !std::isfinite(value) || value < 0; }

// `kind` names the item's type ("pipe"), `what` the value and `unit` its unit ("" for none).
void BadValue(const Equipment& e, const char* kind, const char* what, double value,
              const char* unit, std::vector<Finding>& out,
              const char* remedy = "enter a value of zero or more") {
  // A value without a unit passes "" and gets no extra space: "valve V1 has a Cv of -3; enter a
  // value of zero or more".
  out.push_back(ItemFinding(Severity::Error, "bad-value", e.EName,
                            std::string(kind) + " " + e.EName + " has a " + what + " of " +
                                FigureText(value) + (*unit ? " " : "") + unit + "; " + remedy));
}

// Each value is tested on its own, so one pipe can give several findings. Zero has its own code
// for diameter and length, while a roughness of zero is accepted.
void CheckPipe(const Equipment& e, std::vector<Finding>& out) {
  if (e.D1 == 0)
    out.push_back(ItemFinding(Severity::Error, "zero-diameter", e.EName,
                              "pipe " + e.EName +
                                  " has an inside diameter of 0 in; enter its "
                                  "inside diameter"));
  else if (Unusable(e.D1))
    BadValue(e, "pipe", "inside diameter", e.D1, "in", out);
  if (e.D2 == 0)
    out.push_back(ItemFinding(Severity::Error, "zero-length", e.EName,
                              "pipe " + e.EName +
                                  " has a length of 0 ft; enter its equivalent "
                                  "length (straight pipe plus valves and fittings)"));
  else if (Unusable(e.D2))
    BadValue(e, "pipe", "length", e.D2, "ft", out);
  if (Unusable(e.D3)) BadValue(e, "pipe", "roughness", e.D3 * e.D1, "ft", out);
}

void CheckValve(const Equipment& e, std::vector<Finding>& out) {
  if (e.D1 == 0)
    out.push_back(ItemFinding(Severity::Error, "zero-cv", e.EName,
                              "valve " + e.EName +
                                  " has a Cv of 0 and passes nothing; enter its "
                                  "flow coefficient, or delete a valve that is shut"));
  else if (Unusable(e.D1))
    BadValue(e, "valve", "Cv", e.D1, "", out);
}

// The largest rise of the pump's curve, as the solver evaluates it, over 0..150 % of rated
// flow: the curve is split where its slope changes sign, and each rising piece is measured.
struct Rise {
  double fromFlow = 0, toFlow = 0, fromPressure = 0, toPressure = 0;
};

// Returns nothing when no piece rises by more than the noise, or when a pressure on the curve is
// not finite. The rated flow must be positive, which CheckPump makes sure of first.
std::optional<Rise> LargestRise(const Equipment& pump) {
  const PumpCurve c = PumpCurveOf(pump);
  const double top = 1.5 * pump.D5;
  std::vector<double> flows = {0, top};
  // Slope c1 + 2 c2 q + 3 c3 q^2 = 0.
  const double a = 3 * c.c3, b = 2 * c.c2, k = c.c1;
  // The ends are left out because they are already in the list.
  auto within = [top](double q) { return q > 0 && q < top; };
  if (a != 0) {
    // A negative discriminant means the slope never changes sign, so the whole range stays one
    // piece. A double root is added twice, which only makes an empty piece that rises by 0.
    const double disc = b * b - 4 * a * k;
    if (disc >= 0) {
      for (double q : {(-b - std::sqrt(disc)) / (2 * a), (-b + std::sqrt(disc)) / (2 * a)})
        if (within(q)) flows.push_back(q);
    }
  } else if (b != 0 && within(-k / b)) {
    // With c1 = 2, c2 = -0.01 and c3 = 0 the slope is zero at 100 gpm; a rated flow of 100 then
    // gives the pieces 0..100 and 100..150.
    flows.push_back(-k / b);
  }
  std::sort(flows.begin(), flows.end());
  // Rises below this are the decimals of the curve fit (a flat curve gains 0.000009 P0).
  const double noise = 1e-4 * std::max(1.0, std::fabs(pump.D1));
  std::optional<Rise> largest;
  for (std::size_t i = 0; i + 1 < flows.size(); ++i) {
    const Rise r{flows[i], flows[i + 1], PumpPressure(pump.D1, c, flows[i]),
                 PumpPressure(pump.D1, c, flows[i + 1])};
    // A curve out of the range of numbers says nothing about its shape.
    if (!std::isfinite(r.fromPressure) || !std::isfinite(r.toPressure)) return std::nullopt;
    // At a block pressure of 100 psia the limit is 0.01, well above the 0.0009 a flat curve gains.
    if (r.toPressure - r.fromPressure <= noise) continue;
    // On a tie the piece at the lower flow stays.
    if (!largest || r.toPressure - r.fromPressure > largest->toPressure - largest->fromPressure)
      largest = r;
  }
  return largest;
}

// Stops at the first fault that would spoil the later steps, so a pump gives at most one finding.
void CheckPump(const Equipment& e, std::vector<Finding>& out) {
  // Only finiteness is asked of the pressures; a negative one passes here.
  for (double p : {e.D1, e.D2, e.D3, e.D4})
    if (!std::isfinite(p)) {
      BadValue(e, "pump", "curve pressure", p, "psia", out, "enter the pump's curve pressures");
      return;
    }
  if (e.D5 == 0) {
    out.push_back(ItemFinding(Severity::Error, "zero-rated-flow", e.EName,
                              "pump " + e.EName +
                                  " has a rated flow of 0 gpm; enter the rated "
                                  "flow its curve is given for"));
    return;
  }
  if (Unusable(e.D5)) {
    BadValue(e, "pump", "rated flow", e.D5, "gpm", out);
    return;
  }
  const double floor = PumpFloorFlow(e.D5);
  // An exact comparison: only a loss of precisely zero at the floor flow is refused, and a small
  // one goes on to the check for a rise.
  if (e.D1 - PumpPressure(e.D1, PumpCurveOf(e), floor) == 0) {
    out.push_back(ItemFinding(Severity::Error, "pump-no-loss", e.EName,
                              "pump " + e.EName +
                                  "'s curve gives the block pressure again at 10 % "
                                  "of rated flow, so the solve cannot model it; check the four "
                                  "pressures"));
    return;
  }
  const std::optional<Rise> r = LargestRise(e);
  if (!r) return;
  const std::string rise = "from " + FigureText(r->fromPressure) + " psia at " +
                           FigureText(r->fromFlow) + " gpm to " + FigureText(r->toPressure) +
                           " psia at " + FigureText(r->toFlow) + " gpm";
  // Selects the wording only; the finding is made either way. Pressures of 100, 105, 90 and 80 are
  // an entered rise, while 100, 100, 90 and 80 are not, as equal neighbours do not count.
  const bool enteredRise = e.D2 > e.D1 || e.D3 > e.D2 || e.D4 > e.D3;
  out.push_back(ItemFinding(
      Severity::Warning, "pump-curve-rises", e.EName,
      enteredRise
          ? "pump " + e.EName + "'s curve rises with flow, " + rise +
                ": a pressure entered at "
                "a higher flow is above the one before it; check the pressures at 0, 50, 100 and "
                "150 % of rated flow"
          : "the curve the solve draws through pump " + e.EName + "'s four pressures rises " +
                rise +
                ", although the pressures entered fall; where it rises one pressure has "
                "two flows: if the pump runs there, check the block pressure and the pressure at "
                "50 % of rated flow"));
}

}  // namespace

void CheckItemData(const NetworkModel& m, std::vector<Finding>& out) {
  const int count = std::clamp(m.EquipmentCount, 0, MaxEquipment);
  for (int s = 1; s <= count; ++s) {
    const Equipment& e = m.EquipmentTable[s];
    switch (e.EType) {
      case TypePipe: CheckPipe(e, out); break;
      case TypeValve: CheckValve(e, out); break;
      case TypePump: CheckPump(e, out); break;
      case TypeInOut:
        // A gauge pressure may be negative, so only a value that is not finite is refused.
        if (!std::isfinite(e.D1))
          BadValue(e, "inlet/outlet", "pressure", e.D1, "psig", out, "enter its pressure");
        break;
      default:
        // Without a known type the fields have no meaning, so none of them is checked.
        out.push_back(ItemFinding(Severity::Error, "no-type", e.EName,
                                  e.EName + " has no type (it holds " + std::to_string(e.EType) +
                                      "); give it its type: 1 pipe, 2 valve, 3 pump, 4 "
                                      "inlet/outlet"));
    }
  }
}

}  // namespace vorta
