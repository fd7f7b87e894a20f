#include "core/solver/finite_results.h"

#include <cmath>

namespace vorta {

// Every interior head, item flow and node imbalance is checked in that order, as the culprit
// named is the first of them.
bool ResultsFinite(const NetworkModel& model, const CompiledNetwork& net, SolverState& solver) {
  for (int i = 1; i <= net.InteriorNodeCount; ++i) {
    if (!std::isfinite(solver.NodeHead[i])) {
      solver.InvalidNode = i;
      return false;
    }
  }
  for (int s = 1; s <= model.EquipmentCount; ++s) {
    if (!std::isfinite(solver.ItemFlow[s])) {
      solver.InvalidItem = s;
      return false;
    }
  }
  for (int i = 1; i <= net.CompiledNodeCount; ++i) {
    if (!std::isfinite(solver.NodeImbalance[i])) {
      solver.InvalidNode = i;
      return false;
    }
  }
  return true;
}

// The conductances of the pipes, valves and pumps in slot order.

bool ConductancesFinite(const CompiledNetwork& net, SolverState& solver) {
  for (int s = 1; s <= net.NonIoItemCount; ++s) {
    if (!std::isfinite(solver.Conductance[s])) {
      solver.InvalidItem = s;
      return false;
    }
  }
  return true;
}

}  // namespace vorta
