// The solver's tables: per-item linearisation, node heads and imbalances, the nodal matrix, and
// the iteration control values. Results stay here until the next solve.
#pragma once

#include <array>
#include <string>

namespace vorta {

struct SolverState {
  // Per equipment slot.
  std::array<double, 101> ItemFlow{};         // gpm, + from UpNode to DnNode; in/out: + leaving
  std::array<double, 101> FlowCoefficient{};  // K: flow^2 = K x pressure difference
  std::array<double, 101> Conductance{};      // G = K / flow used for K
  std::array<double, 101> Coef1{}, Coef2{}, Coef3{};

  // Per compiled node.
  std::array<double, 101> NodeHead{};       // psi
  std::array<double, 101> NodeImbalance{};  // gpm
  std::array<double, 101> NodeRhs{};
  // The nodal matrix is single precision; indices 1..100 (index 0 holds nothing).
  std::array<std::array<float, 101>, 101> NodeMatrix{};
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
  int SolveActive = 0;
};

}  // namespace vorta
