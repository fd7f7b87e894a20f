// The checks after each step of an iteration that every value it produced is a finite number,
// naming the first culprit; both solve methods use them.
#pragma once

#include "core/compiler/compiled_network.h"
#include "core/model/network_model.h"
#include "core/solver/solver_state.h"

namespace vorta {

// Input: the state after the flows were updated. Output: true when every interior head, item
// flow and node imbalance is finite; otherwise the first culprit in InvalidNode or InvalidItem.
bool ResultsFinite(const NetworkModel& model, const CompiledNetwork& net, SolverState& solver);

// Input: the conductances after the items were linearised. Output: true when all are finite;
// otherwise the first item without one in InvalidItem.
bool ConductancesFinite(const CompiledNetwork& net, SolverState& solver);

}  // namespace vorta
