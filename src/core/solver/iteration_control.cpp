/*
 * Runs one pass of the linear method and judges whether another is needed. The steps pass their
 * results on through the solver state, so their order is fixed: flows give conductances, these
 * fill the matrix, and its solution leads to new flows and imbalances.
 */
#include "core/solver/iteration_control.h"

#include <cmath>

#include "core/solver/element_equations.h"
#include "core/solver/finite_results.h"
#include "core/solver/network_matrix.h"

namespace vorta {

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
  // The finite checks write these only on failure, so an earlier culprit would otherwise remain.
  solver.InvalidNode = 0;
  solver.InvalidItem = 0;
  tell(IterationPhase::Linearising);
  LineariseItems(model, net, solver);
  // Nothing needs putting back here, as linearising writes only FlowCoefficient and Conductance.
  if (!ConductancesFinite(net, solver)) return IterationOutcome::Invalid;
  tell(IterationPhase::Filling);
  FillNodeMatrix(model, net, solver);
  tell(IterationPhase::Solving);
  SolveLinearSystem(net.InteriorNodeCount, solver);
  tell(IterationPhase::Solved);
  if (solver.SingularFlag == 1) return IterationOutcome::Singular;

  UpdateFlows(model, net, solver);
  if (!ResultsFinite(model, net, solver)) {
    // InvalidNode or InvalidItem still names the culprit, and MaxImbalance keeps its earlier value
    // because FindMaxImbalance is skipped.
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
    // Strictly greater, so a tie goes to the lowest node: imbalances 3, -7, 7 give 7 at node 2.
    if (magnitude > solver.MaxImbalance) {
      solver.MaxImbalance = magnitude;
      solver.MaxImbalanceNode = i;
    }
  }
}

StopDecision AfterIteration(double maxImbalance, double tolerance, int iterationCount) {
  // An imbalance equal to the tolerance is accepted; above it the answer is to continue, whatever
  // the iteration count.
  if (maxImbalance > tolerance) return StopDecision::ShowErrorAndContinue;
  // An exact balance ends the run only from the ninth iteration on.
  if (maxImbalance == 0 && iterationCount < 9) return StopDecision::ContinueQuietly;
  return StopDecision::Stop;
}

}  // namespace vorta
