#include "core/solver/iteration_control.h"

#include <cmath>

#include "core/solver/element_equations.h"
#include "core/solver/network_matrix.h"

namespace vorta {
namespace {

// Input: the state after UpdateFlows. Output: true when every interior head, item flow and node
// imbalance is finite; otherwise the first culprit in InvalidNode or InvalidItem.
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

// Input: the conductances after LineariseItems. Output: true when all are finite; otherwise the
// first item without one in InvalidItem.
bool ConductancesFinite(const CompiledNetwork& net, SolverState& solver) {
  for (int s = 1; s <= net.NonIoItemCount; ++s) {
    if (!std::isfinite(solver.Conductance[s])) {
      solver.InvalidItem = s;
      return false;
    }
  }
  return true;
}

}  // namespace

IterationOutcome RunIteration(const NetworkModel& model, const CompiledNetwork& net,
                              SolverState& solver, const PhaseReport& report) {
  auto tell = [&report](IterationPhase phase) {
    if (report) report(phase);
  };
  solver.IterationCount = solver.IterationCount + 1;
  // Kept to be put back should the iteration produce a value that is not a number.
  const auto heads = solver.NodeHead;
  const auto flows = solver.ItemFlow;
  const auto imbalances = solver.NodeImbalance;
  solver.InvalidNode = 0;
  solver.InvalidItem = 0;
  tell(IterationPhase::Linearising);
  LineariseItems(model, net, solver);
  if (!ConductancesFinite(net, solver)) return IterationOutcome::Invalid;
  tell(IterationPhase::Filling);
  FillNodeMatrix(model, net, solver);
  tell(IterationPhase::Solving);
  SolveLinearSystem(net.InteriorNodeCount, solver);
  tell(IterationPhase::Solved);
  if (solver.SingularFlag == 1) return IterationOutcome::Singular;

  UpdateFlows(model, net, solver);
  if (!ResultsFinite(model, net, solver)) {
    solver.NodeHead = heads;
    solver.ItemFlow = flows;
    solver.NodeImbalance = imbalances;
    return IterationOutcome::Invalid;
  }
  FindMaxImbalance(net, solver);
  return IterationOutcome::Done;
}

void FindMaxImbalance(const CompiledNetwork& net, SolverState& solver) {
  solver.MaxImbalance = 0;
  for (int i = 1; i <= net.InteriorNodeCount; ++i) {
    const double magnitude = std::fabs(solver.NodeImbalance[i]);
    if (magnitude > solver.MaxImbalance) {
      solver.MaxImbalance = magnitude;
      solver.MaxImbalanceNode = i;
    }
  }
}

StopDecision AfterIteration(double maxImbalance, double tolerance, int iterationCount) {
  if (maxImbalance > tolerance) return StopDecision::ShowErrorAndContinue;
  // An exact balance ends the run only from the ninth iteration on.
  if (maxImbalance == 0 && iterationCount < 9) return StopDecision::ContinueQuietly;
  return StopDecision::Stop;
}

}  // namespace vorta
