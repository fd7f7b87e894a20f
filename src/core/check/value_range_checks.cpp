/*
 * Turns each value that ValuesOutOfRange returns into one error finding, in the order returned.
 * The message is built from shared pieces; where the value sits decides its opening words and
 * whether the finding names an item, a node or neither.
 */
#include "core/check/value_range_checks.h"

#include <cctype>
#include <string>

#include "core/check/figure_text.h"
#include "core/solver/solve_setup.h"

namespace vorta {
namespace {

std::string Lower(std::string text) {
  // std::tolower is undefined for negative arguments other than EOF, and a char may be signed,
  // hence the cast.
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

}  // namespace

void CheckValueRanges(const NetworkModel& model, std::vector<Finding>& out) {
  for (const OutOfRangeValue& v : ValuesOutOfRange(model)) {
    // The blank belongs to the unit, so a value without one leaves no double space.
    const std::string unit = v.unit.empty() ? "" : " " + Lower(v.unit);
    const std::string what = Lower(v.quantity) + " of " + FigureText(v.value) + unit;
    const std::string advice = " is outside any physical range (" + FigureText(v.low) + " to " +
                               FigureText(v.high) + unit +
                               ") and the solve refuses it; enter the real value";
    switch (v.where) {
      case OutOfRangeValue::Liquid:
        out.push_back(
            ModelFinding(Severity::Error, "out-of-range", "the liquid's " + what + advice));
        break;
      case OutOfRangeValue::Item:
        out.push_back(ItemFinding(Severity::Error, "out-of-range", v.name,
                                  Lower(v.kind) + " " + v.name + ": a " + what + advice));
        break;
      case OutOfRangeValue::Node:
        out.push_back(NodeFinding(Severity::Error, "out-of-range", v.name,
                                  "node " + v.name + ": a " + what + advice));
        break;
    }
  }
}

}  // namespace vorta
