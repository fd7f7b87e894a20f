/*
 * Turns solver tables into the figures shown to the user. Pressures are derived from heads and
 * elevations, then rounded down to tenths, and differences are taken from the rounded figures, so
 * a printed row agrees with its own subtraction. Table lookups outside the range give zero.
 */
#include "core/printed_reports/reported_values.h"

#include <cmath>

#include "core/compiler/compiled_network.h"
#include "core/model/network_model.h"
#include "core/model/number_text.h"
#include "core/solver/solver_state.h"

namespace vorta {
namespace {

// Added after the multiplication by 10, so it is 1e-7 in the value's own unit: 19.99999999999999
// becomes just under 200 tenths, passes 200 with the residue and is reported as 20.
constexpr double kTenthResidue = 1e-6;  // in tenths

// Entry i of a table, or zero outside it.
template <typename Table>
typename Table::value_type At(const Table& table, int i) {
  return i >= 0 && static_cast<std::size_t>(i) < table.size() ? table[static_cast<std::size_t>(i)]
                                                              : typename Table::value_type{};
}

double ElevationOf(const NetworkModel& model, int node) {
  return node >= 0 && node <= MaxNodes ? model.NodeTable[static_cast<std::size_t>(node)].NodeElev
                                       : 0.0;
}

}  // namespace

double RoundedDownToTenth(double value) { return std::floor(10 * value + kTenthResidue) / 10; }

double ReportedFlow(const SolverState& solver, int slot) {
  return RoundedDownToTenth(At(solver.ItemFlow, slot));
}

double NodePressure(const NetworkModel& model, const SolverState& solver, int node) {
  const double head = At(solver.NodeHead, node);
  // With a head of 60, 0.4 psi per foot and a node 50 ft above the datum, the pressure is 60 - 0.4
  // * 50 = 40.
  return head - solver.PsiPerFoot * (ElevationOf(model, node) - solver.DatumElevation);
}

double ReportedPressure(const NetworkModel& model, const SolverState& solver, int node) {
  return RoundedDownToTenth(NodePressure(model, solver, node));
}

double ShownDifference(double from, double to) {
  const double a = NumericValue(NumberText(from));
  const double b = NumericValue(NumberText(to));
  // Rounded to nearest, because 40 - 34.2 comes out slightly below 5.8 in binary and rounding down
  // would show 5.7.
  return std::round(10 * (a - b)) / 10;
}

ItemResults ReportedItem(const NetworkModel& model, const CompiledNetwork& net,
                         const SolverState& solver, int slot) {
  ItemResults r;
  r.flow = ReportedFlow(solver, slot);
  r.up = ReportedPressure(model, solver, At(net.UpIndex, slot));
  r.down = ReportedPressure(model, solver, At(net.DownIndex, slot));
  const bool pump = At(model.EquipmentTable, slot).EType == TypePump;
  // The operands are swapped for a pump: 20 upstream and 65 downstream give 45, not -45.
  r.difference = pump ? ShownDifference(r.down, r.up) : ShownDifference(r.up, r.down);
  return r;
}

}  // namespace vorta
