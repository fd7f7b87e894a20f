// The solver's tables: per-item linearisation, node heads and imbalances, the nodal matrix, and
// the iteration control values. Results stay here until the next solve.
#pragma once

#include <array>
#include <string>

#include "core/compiler/compiled_network.h"
#include "core/model/network_model.h"

namespace vorta {

struct SolverState {
  // Per equipment slot.
  using PerSlot = std::array<double, MaxEquipment + 1>;
  PerSlot ItemFlow{};         // gpm, + from UpNode to DnNode; in/out: + leaving
  PerSlot FlowCoefficient{};  // K: flow^2 = K x pressure difference
  PerSlot Conductance{};      // G = K / flow used for K
  PerSlot Coef1{}, Coef2{}, Coef3{};
  // IterationCount as the last Newton run left it (-1: none), so that a run continuing it
  // knows its iterations (core/solver/engine_newton.h).
  int NewtonIterationCount = -1;

  // Per compiled node.
  using PerNode = std::array<double, MaxCompiledNodes + 1>;
  PerNode NodeHead{};       // psi
  PerNode NodeImbalance{};  // gpm
  PerNode NodeRhs{};
  // The nodal matrix is single precision; indices 1..100 (index 0 holds nothing).
  std::array<std::array<float, MaxCompiledNodes + 1>, MaxCompiledNodes + 1> NodeMatrix{};
  int SingularFlag = 0;
  int SingularNode = 0;  // the interior node whose column had no usable pivot
  // Where an iteration produced a head or flow that is not a finite number (0 when none).
  int InvalidNode = 0;
  int InvalidItem = 0;

  double PsiPerFoot = 0;
  double DatumElevation = 0;

  double FlowTolerance = 0;
  double MaxImbalance = 0;
  int MaxImbalanceNode = 0;
  int IterationCount = 0;

  // True while the tables above hold the results of a run on the model in memory as it was
  // compiled: a load or a new compile clears them (ClearResults), so that the results display
  // never shows one model's flows under another's names.
  bool HasResults = false;
};

// Forgets the results of the last run: flows, heads and imbalances zero, HasResults false. The
// tolerance is kept.
inline void ClearResults(SolverState& state) {
  state.ItemFlow.fill(0);
  state.NodeHead.fill(0);
  state.NodeImbalance.fill(0);
  state.MaxImbalance = 0;
  state.MaxImbalanceNode = 0;
  state.IterationCount = 0;
  state.NewtonIterationCount = -1;
  state.HasResults = false;
}

}  // namespace vorta
