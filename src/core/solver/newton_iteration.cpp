#include "core/solver/newton_iteration.h"

#include <cmath>
#include <vector>

#include "core/model/equipment_data.h"
#include "core/solver/element_equations.h"
#include "core/solver/finite_results.h"
#include "core/solver/network_matrix.h"

namespace vorta {
namespace {

// A pivot below this fraction of its row's diagonal before elimination counts as vanished: the
// node's part of the network reaches no boundary node, and its heads are not determined.
constexpr double VanishingPivot = 1e-12;

// The tangent of every pipe, valve and pump at `flows`: g in Conductance, b in `offset`.
// Returns the first slot whose tangent is not finite, or 0.
int TangentsAtFlows(const NetworkModel& model, const CompiledNetwork& net, SolverState& solver,
                    const SolverState::PerSlot& flows, std::vector<double>& offset) {
  for (int s = 1; s <= net.NonIoItemCount; ++s) {
    const Equipment& e = model.EquipmentTable[s];
    const int type = e.EType;
    if (type != TypePipe && type != TypeValve && type != TypePump) {
      solver.Conductance[s] = 0;
      offset[static_cast<std::size_t>(s)] = 0;
      continue;
    }
    const double q = flows[static_cast<std::size_t>(s)];
    const ItemLaw law = ItemLawAt(model, solver, s, q);
    const double g = 1 / law.slope;
    const double block = type == TypePump ? PumpBlockPressure(e) : 0.0;
    solver.Conductance[s] = g;
    offset[static_cast<std::size_t>(s)] = g * block + q - g * law.loss;
    if (!std::isfinite(g) || !std::isfinite(offset[static_cast<std::size_t>(s)])) return s;
  }
  return 0;
}

// The node equations in the tangents' flows, lower triangle of the n x n matrix `a` (row-major)
// and right-hand side `rhs` (index 0 is node 1).
void FillTangentSystem(const NetworkModel& model, const CompiledNetwork& net,
                       const SolverState& solver, const std::vector<double>& offset, int n,
                       std::vector<double>& a, std::vector<double>& rhs) {
  auto at = [&a, n](int i, int j) -> double& {
    return a[static_cast<std::size_t>((i - 1) * n + (j - 1))];
  };
  for (int i = 1; i <= n; ++i) rhs[static_cast<std::size_t>(i - 1)] = -model.NodeTable[i].NetFlow;
  for (int s = 1; s <= net.NonIoItemCount; ++s) {
    const double g = solver.Conductance[s];
    const double b = offset[static_cast<std::size_t>(s)];
    const int u = net.UpIndex[s];
    const int v = net.DownIndex[s];
    const bool uInside = u >= 1 && u <= n;
    const bool vInside = v >= 1 && v <= n;
    // The flow g (Hu - Hv) + b leaves u and enters v.
    if (uInside) {
      at(u, u) += g;
      rhs[static_cast<std::size_t>(u - 1)] -= b;
      if (!vInside) rhs[static_cast<std::size_t>(u - 1)] += g * solver.NodeHead[v];
    }
    if (vInside) {
      at(v, v) += g;
      rhs[static_cast<std::size_t>(v - 1)] += b;
      if (!uInside) rhs[static_cast<std::size_t>(v - 1)] += g * solver.NodeHead[u];
    }
    if (uInside && vInside && u != v) {
      if (u > v) {
        at(u, v) -= g;
      } else {
        at(v, u) -= g;
      }
    }
  }
}

// Cholesky elimination of the lower triangle in place, then the two triangular solves; `rhs`
// becomes the solution. Returns 0, or the first node whose pivot vanished.
int SolveTangentSystem(int n, std::vector<double>& a, std::vector<double>& rhs) {
  auto at = [&a, n](int i, int j) -> double& {
    return a[static_cast<std::size_t>((i - 1) * n + (j - 1))];
  };
  for (int k = 1; k <= n; ++k) {
    double pivot = at(k, k);
    const double diagonal = pivot;
    for (int j = 1; j < k; ++j) pivot -= at(k, j) * at(k, j);
    if (!(pivot > VanishingPivot * diagonal) || !std::isfinite(pivot)) return k;
    const double root = std::sqrt(pivot);
    at(k, k) = root;
    for (int i = k + 1; i <= n; ++i) {
      double sum = at(i, k);
      for (int j = 1; j < k; ++j) sum -= at(i, j) * at(k, j);
      at(i, k) = sum / root;
    }
  }
  for (int i = 1; i <= n; ++i) {
    double sum = rhs[static_cast<std::size_t>(i - 1)];
    for (int j = 1; j < i; ++j) sum -= at(i, j) * rhs[static_cast<std::size_t>(j - 1)];
    rhs[static_cast<std::size_t>(i - 1)] = sum / at(i, i);
  }
  for (int i = n; i >= 1; --i) {
    double sum = rhs[static_cast<std::size_t>(i - 1)];
    for (int j = i + 1; j <= n; ++j) sum -= at(j, i) * rhs[static_cast<std::size_t>(j - 1)];
    rhs[static_cast<std::size_t>(i - 1)] = sum / at(i, i);
  }
  return 0;
}

// Every item's flow where its own law gives exactly the difference of the new heads, starting
// from the tangent's flow; then the imbalance of every compiled node in these flows,
// the inlet/outlet flows (their node's imbalance) and the linearisation at the new flows.
void FlowsOfTheLaws(const NetworkModel& model, const CompiledNetwork& net, SolverState& solver) {
  for (int s = 1; s <= net.NonIoItemCount; ++s) {
    const Equipment& e = model.EquipmentTable[s];
    const double block = e.EType == TypePump ? PumpBlockPressure(e) : 0.0;
    const double delta =
        block + solver.NodeHead[net.UpIndex[s]] - solver.NodeHead[net.DownIndex[s]];
    solver.ItemFlow[s] = LawFlow(model, solver, s, delta, solver.TangentFlow[s]);
  }
  for (int i = 1; i <= net.InteriorNodeCount; ++i)
    solver.NodeImbalance[i] = -model.NodeTable[i].NetFlow;
  for (int k = net.InteriorNodeCount + 1; k <= net.CompiledNodeCount; ++k)
    solver.NodeImbalance[k] = 0;
  AddItemFlowsToImbalances(model, net, solver);
  LineariseItems(model, net, solver);
}

}  // namespace

IterationOutcome RunNewtonIteration(const NetworkModel& model, const CompiledNetwork& net,
                                    SolverState& solver, const PhaseReport& report) {
  auto tell = [&report](IterationPhase phase) {
    if (report) report(phase);
  };
  // The first Newton iteration of a run (or one after the linear method's) starts from ItemFlow.
  const SolverState::PerSlot start =
      solver.TangentFlowIteration == solver.IterationCount ? solver.TangentFlow : solver.ItemFlow;
  solver.IterationCount = solver.IterationCount + 1;
  const auto heads = solver.NodeHead;
  const auto flows = solver.ItemFlow;
  const auto imbalances = solver.NodeImbalance;
  solver.InvalidNode = 0;
  solver.InvalidItem = 0;
  const int n = net.InteriorNodeCount;

  tell(IterationPhase::Linearising);
  std::vector<double> offset(static_cast<std::size_t>(net.NonIoItemCount) + 1, 0.0);
  if (const int s = TangentsAtFlows(model, net, solver, start, offset)) {
    solver.InvalidItem = s;
    return IterationOutcome::Invalid;
  }
  tell(IterationPhase::Filling);
  std::vector<double> a(static_cast<std::size_t>(n) * static_cast<std::size_t>(n), 0.0);
  std::vector<double> x(static_cast<std::size_t>(n), 0.0);
  FillTangentSystem(model, net, solver, offset, n, a, x);
  tell(IterationPhase::Solving);
  const int vanished = SolveTangentSystem(n, a, x);
  tell(IterationPhase::Solved);
  if (vanished != 0) {
    solver.SingularFlag = 1;
    solver.SingularNode = vanished;
    return IterationOutcome::Singular;
  }

  for (int i = 1; i <= n; ++i) solver.NodeHead[i] = x[static_cast<std::size_t>(i - 1)];
  const auto tangentFlows = solver.TangentFlow;
  for (int s = 1; s <= net.NonIoItemCount; ++s)
    solver.TangentFlow[s] = solver.Conductance[s] * (solver.NodeHead[net.UpIndex[s]] -
                                                     solver.NodeHead[net.DownIndex[s]]) +
                            offset[static_cast<std::size_t>(s)];
  FlowsOfTheLaws(model, net, solver);
  if (!ResultsFinite(model, net, solver)) {
    solver.NodeHead = heads;
    solver.ItemFlow = flows;
    solver.NodeImbalance = imbalances;
    solver.TangentFlow = tangentFlows;
    return IterationOutcome::Invalid;
  }
  solver.TangentFlowIteration = solver.IterationCount;
  FindMaxImbalance(net, solver);
  return IterationOutcome::Done;
}

}  // namespace vorta
