#include "core/solver/network_matrix.h"

#include <array>
#include <cmath>
#include <utility>

#include "core/solver/element_equations.h"

namespace vorta {
namespace {

// Input: an equipment slot of a triple. Output: its conductance; inlets/outlets (and any slot
// outside the pipes, valves and pumps) carry none, whatever an earlier solve left there.
double SlotConductance(const CompiledNetwork& net, const SolverState& solver, int s) {
  return s >= 1 && s <= net.NonIoItemCount ? solver.Conductance[s] : 0.0;
}

}  // namespace

void FillNodeMatrix(const NetworkModel& model, const CompiledNetwork& net, SolverState& solver) {
  const int n = net.InteriorNodeCount;
  // An elimination that stopped at a singular column left values in the rows; a finished one
  // left every entry 0 (see SolveLinearSystem), so that each row needs only its items' entries.
  if (solver.SingularFlag == 1)
    for (auto& row : solver.NodeMatrix) row.fill(0.0f);
  // Off-diagonal conductances of the row in progress, summed in 64-bit before being stored; an
  // entry is valid only while its node is in `neighbours`.
  std::array<double, MaxCompiledNodes + 1> offDiagonal;
  std::array<bool, MaxCompiledNodes + 1> linked{};
  std::array<int, MaxCompiledNodes> neighbours;
  int p = 1;  // running position in NodeItemList
  for (int i = 1; i <= n; ++i) {
    std::array<float, MaxCompiledNodes + 1>& row = solver.NodeMatrix[i];
    int neighbourCount = 0;
    double a = 0;
    double r = model.NodeTable[i].NetFlow;
    solver.NodeImbalance[i] = -model.NodeTable[i].NetFlow;
    for (int t = 0; t < net.NodeItemCount[i] && p + 2 <= NodeItemListSize; ++t, p += 3) {
      const int j = net.NodeItemList[p];
      const int s = net.NodeItemList[p + 1];
      const int code = net.NodeItemList[p + 2];
      if (j < 0 || j > MaxCompiledNodes || s < 0 || s > MaxEquipment) continue;
      const double g = SlotConductance(net, solver, s);
      const double p0 = model.EquipmentTable[s].D1;
      a = a - g;
      if (code >= LinkInterior && code <= LinkPumpDischarge && j <= n) {
        if (!linked[j]) {
          linked[j] = true;
          offDiagonal[j] = 0.0;
          neighbours[neighbourCount++] = j;
        }
        offDiagonal[j] = offDiagonal[j] + g;
      }
      switch (code) {
        case LinkPumpSuction: r = r + p0 * g; break;
        case LinkPumpDischarge: r = r - p0 * g; break;
        case LinkBoundary: r = r - solver.NodeHead[j] * g; break;
        case LinkPumpSuctionBoundary: r = r - (solver.NodeHead[j] - p0) * g; break;
        case LinkPumpDischargeBoundary: r = r - (p0 + solver.NodeHead[j]) * g; break;
        default: break;
      }
    }
    for (int k = 0; k < neighbourCount; ++k) {
      const int c = neighbours[k];
      row[c] = static_cast<float>(offDiagonal[c]);
      linked[c] = false;
    }
    row[i] = static_cast<float>(a);
    solver.NodeRhs[i] = r;
  }
}

namespace {

// Row r less f times the pivot row over columns first..last: each difference formed in double and
// stored as a float. The span is contiguous so that the loop vectorises.
void SubtractScaledRow(float* __restrict row, const float* __restrict pivotRow, double f, int first,
                       int last) {
  for (int c = first; c <= last; ++c)
    row[c] = static_cast<float>(static_cast<double>(row[c]) - static_cast<double>(pivotRow[c]) * f);
}

}  // namespace

void SolveLinearSystem(int n, SolverState& solver) {
  auto& m = solver.NodeMatrix;
  auto& rhs = solver.NodeRhs;
  solver.SingularFlag = 0;
  solver.SingularNode = 0;
  // lastRow[c]: no row below it holds anything but a zero in column c. Rows below it are left out
  // of the pivot search (a zero is never strictly larger) and of the updates (a zero multiplier
  // is skipped), so a network's banded matrix is not scanned to its last row at every step.
  std::array<int, MaxCompiledNodes + 1> lastRow{};
  for (int r = 1; r <= n; ++r)
    for (int c = 1; c <= n; ++c)
      if (m[r][c] != 0.0f) lastRow[c] = r;
  for (int k = 1; k <= n; ++k) {
    const int bottom = lastRow[k];
    // Partial pivoting: only a strictly larger magnitude replaces the current row.
    int pivotRow = k;
    double magnitude = std::fabs(static_cast<double>(m[k][k]));
    for (int r = k + 1; r <= bottom; ++r) {
      const double candidate = std::fabs(static_cast<double>(m[r][k]));
      if (candidate > magnitude) {
        pivotRow = r;
        magnitude = candidate;
      }
    }
    if (!(magnitude > 0)) {
      solver.SingularFlag = 1;
      solver.SingularNode = k;
      return;
    }
    const double pivot = m[pivotRow][k];
    const double v = 1 / pivot;
    if (pivotRow != k) {
      for (int c = k; c <= n; ++c) std::swap(m[k][c], m[pivotRow][c]);
      std::swap(rhs[k], rhs[pivotRow]);
      // Row k's entries now stand in row pivotRow.
      for (int c = k + 1; c <= n; ++c)
        if (m[pivotRow][c] != 0.0f && lastRow[c] < pivotRow) lastRow[c] = pivotRow;
    }
    // Column k is read for the last time here: its entries become 0 rather than the unit column
    // of the elimination, so that a finished solve leaves the matrix all 0 for the next fill.
    // The other rows are updated over the span from the pivot row's first to its last nonzero
    // column: where the pivot row holds an exact 0 inside the span, an update with a finite
    // multiplier subtracts a zero and leaves the entry as it is (up to the sign of a zero, which
    // no later step can tell), and outside the span nothing changes at all.
    float* const pivotValues = m[k].data();
    int first = n + 1, last = k;
    for (int c = k + 1; c <= n; ++c) {
      pivotValues[c] = static_cast<float>(pivotValues[c] * v);
      if (pivotValues[c] != 0.0f) {
        if (first > n) first = c;
        last = c;
      }
    }
    m[k][k] = 0.0f;
    rhs[k] = rhs[k] * v;
    bool wholeRows = false;
    for (int r = 1; r <= bottom; ++r) {
      if (r == k) continue;
      const double f = m[r][k];
      m[r][k] = 0.0f;
      if (f == 0) continue;
      if (std::isfinite(f)) {
        SubtractScaledRow(m[r].data(), pivotValues, f, first, last);
      } else {
        SubtractScaledRow(m[r].data(), pivotValues, f, k + 1, n);
        wholeRows = true;
      }
      rhs[r] = rhs[r] - rhs[k] * f;
    }
    // The rows updated lie at or above `bottom`.
    const int from = wholeRows ? k + 1 : first, to = wholeRows ? n : last;
    for (int c = from; c <= to; ++c)
      if (lastRow[c] < bottom) lastRow[c] = bottom;
  }
}

void UpdateFlows(const NetworkModel& model, const CompiledNetwork& net, SolverState& solver) {
  const int n = net.InteriorNodeCount;
  for (int i = 1; i <= n; ++i) solver.NodeHead[i] = solver.NodeRhs[i];
  for (int k = n + 1; k <= net.CompiledNodeCount; ++k) solver.NodeImbalance[k] = 0;
  ItemFlowFromHeads(model, net, solver);
  AddItemFlowsToImbalances(model, net, solver);
}

void AddItemFlowsToImbalances(const NetworkModel& model, const CompiledNetwork& net,
                              SolverState& solver) {
  for (int s = 1; s <= net.NonIoItemCount; ++s) {
    const double q = solver.ItemFlow[s];
    double& up = solver.NodeImbalance[net.UpIndex[s]];
    double& down = solver.NodeImbalance[net.DownIndex[s]];
    up = up - q;
    down = q + down;
  }
  for (int s = net.FirstIoItem; s <= model.EquipmentCount; ++s)
    solver.ItemFlow[s] = solver.NodeImbalance[net.DownIndex[s]];
}

}  // namespace vorta
