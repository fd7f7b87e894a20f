/*
 * Derives the figures that reports show from the solver's raw results. Flows and pressures are cut
 * down to tenths, and pressure differences are then taken from those shown figures, so a printed
 * row agrees with itself.
 */
#include "reports/reported_values.h"

#include <cmath>

#include "model/network_model.h"
#include "model/number_text.h"
#include "solver/solver_state.h"

namespace vorta {
namespace {

// Keeps binary error from costing a whole tenth: 1.2999999999 becomes 12.999999999 tenths, the
// residue lifts it past 13, and 1.3 results.
constexpr double kTenthResidue = 1e-6;  // in tenths

template <typename Table>
double At(const Table& table, int i) {
  return i >= 0 && static_cast<std::size_t>(i) < table.size() ? table[static_cast<std::size_t>(i)]
                                                                : 0.0;
}

double ElevationOf(const NetworkModel& model, int node) {
  return node >= 0 && node <= MaxNodes ? model.NodeTable[static_cast<std::size_t>(node)].NodeElev
                                       : 0.0;
}

}  // namespace

// Floor goes toward minus infinity, so -0.25 gives -0.3.
double RoundedDownToTenth(double value) { return std::floor(10 * value + kTenthResidue) / 10; }

double ReportedFlow(const SolverState& solver, int slot) {
  return RoundedDownToTenth(At(solver.ItemFlow, slot));
}

// Takes the elevation above the datum, converted to psi, off the node's head. An index out of
// range counts as 0.
double ReportedPressure(const NetworkModel& model, const SolverState& solver, int node) {
  const double head = At(solver.NodeHead, node);
  return RoundedDownToTenth(head -
                            solver.PsiPerFoot * (ElevationOf(model, node) - solver.DatumElevation));
}

// Going through the number text makes the result match a subtraction of the printed figures;
// rounding then removes binary residue, so 50.3 and 48.1 give 2.2.
double ShownDifference(double from, double to) {
  const double a = NumericValue(NumberText(from));
  const double b = NumericValue(NumberText(to));
  return std::round(10 * (a - b)) / 10;
}

}  // namespace vorta
