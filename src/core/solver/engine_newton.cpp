/*
 * Solves the whole network in one call to hydraulics::Solve and writes the answer into the
 * SolverState tables. The interior heads are taken over after a unit change; the engine's flows
 * serve only as starting values, from which each item's flow is worked out again at those heads,
 * and the imbalances follow from these flows. PsiPerFoot, DatumElevation and the boundary nodes'
 * heads must already be set in the state, since they are read here and not computed.
 */
#include "core/solver/engine_newton.h"

#include <algorithm>
#include <climits>
#include <cstddef>

#include "core/hydraulics/model_laws.h"
#include "core/hydraulics/solve.h"
#include "core/network/from_model.h"
#include "core/solver/element_equations.h"
#include "core/solver/finite_results.h"
#include "core/solver/network_matrix.h"

namespace vorta {
namespace {

// The imbalance fields are copied as the state holds them, so FindMaxImbalance has to run before a
// usable run is summarised. The failure paths fill in item and node themselves.
SolveSummary Summary(SolveOutcome outcome, const SolverState& state) {
  SolveSummary summary;
  summary.outcome = outcome;
  summary.iterations = state.IterationCount;
  summary.maxImbalance = state.MaxImbalance;
  summary.maxImbalanceNode = state.MaxImbalanceNode;
  return summary;
}

// Every item's flow where its own law gives exactly the difference of the heads, starting from
// the engine's flow; then the imbalances in these flows, the inlet/outlet flows and the
// linearisation at the new flows.
void FlowsOfTheLaws(const NetworkModel& model, const CompiledNetwork& net, SolverState& solver,
                    const std::vector<double>& engineFlows) {
  for (int s = 1; s <= net.NonIoItemCount; ++s) {
    const Equipment& e = model.EquipmentTable[static_cast<std::size_t>(s)];
    const hydraulics::ModelLawTerms terms = hydraulics::PrepareModelLaw(
        e.EType, {e.D1, e.D2, e.D3, e.D4, e.D5}, model.LiquidDensity, model.LiquidViscosity);
    const double delta =
        terms.blockPressure + solver.NodeHead[net.UpIndex[s]] - solver.NodeHead[net.DownIndex[s]];
    solver.ItemFlow[s] =
        hydraulics::ModelLawFlow(terms, delta, engineFlows[static_cast<std::size_t>(s - 1)]);
  }
  // AddItemFlowsToImbalances only accumulates, so each node needs its starting value first. An
  // interior node with NetFlow 10, 60 gpm arriving and 50 leaving ends at -10 + 60 - 50 = 0; a
  // boundary node starts at 0, and its sum becomes the flow of its inlet/outlet.
  for (int i = 1; i <= net.InteriorNodeCount; ++i)
    solver.NodeImbalance[i] = -model.NodeTable[i].NetFlow;
  for (int k = net.InteriorNodeCount + 1; k <= net.CompiledNodeCount; ++k)
    solver.NodeImbalance[k] = 0;
  AddItemFlowsToImbalances(model, net, solver);
  LineariseItems(model, net, solver);
}

}  // namespace

SolveSummary RunEngineNewton(const NetworkModel& model, const CompiledNetwork& net,
                             SolverState& state, const SolveOptions& options,
                             SolveObserver* observer) {
  state.FlowTolerance = options.tolerance;
  // A continued run solves again from the start with the iterations of both runs.
  const long before = state.NewtonIterationCount == state.IterationCount ? state.IterationCount : 0;
  // A limit of 0 means no limit short of INT_MAX. Continuing after 20 iterations with 30 more
  // allowed gives the engine 50.
  const long budget = options.maxIterations == 0
                          ? long{INT_MAX}
                          : std::min<long>(long{INT_MAX}, before + options.maxIterations);
  if (observer) observer->Phase(IterationPhase::Linearising);
  const Network network = NetworkFromModel(model, net);
  hydraulics::SolveOptions engine;
  engine.trials = static_cast<int>(budget);
  engine.maxImbalance = options.tolerance;
  hydraulics::SolveSummary result;
  if (observer) observer->Phase(IterationPhase::Solving);
  const hydraulics::Solution solution = hydraulics::Solve(network, engine, &result);
  if (observer) observer->Phase(IterationPhase::Solved);
  // A continued run repeats the earlier iterations, so they are taken off before the engine's
  // count is added: 20 done and 35 reported gives 35, not 55. Iterations not continued here stay
  // in the total, and a run counts as at least one.
  const int startCount = state.IterationCount - static_cast<int>(before);
  state.IterationCount = startCount + std::max(result.iterations, 1);

  using hydraulics::Termination;
  // The node the engine named (ids are the compiled numbers less one).
  const ElementId named = FindNode(network, result.status.node);
  if (result.termination == Termination::Singular) {
    state.SingularFlag = 1;
    state.SingularNode = named != kNone ? named + 1 : 1;
    SolveSummary summary = Summary(SolveOutcome::Singular, state);
    summary.node = state.SingularNode;
    return summary;
  }
  state.InvalidNode = 0;
  state.InvalidItem = 0;
  // Copies taken before the tables are overwritten, so that an unusable result can be undone.
  const auto heads = state.NodeHead;
  const auto flows = state.ItemFlow;
  const auto imbalances = state.NodeImbalance;
  // The sizes are checked because the copying below indexes both vectors by compiled number and
  // slot. Running out of iterations does not make a result unusable.
  bool usable = result.termination != Termination::InvalidNetwork &&
                solution.head.size() >= static_cast<std::size_t>(net.InteriorNodeCount) &&
                solution.flow.size() >= static_cast<std::size_t>(net.NonIoItemCount);
  if (usable) {
    // Heads in ft of liquid to psi above the datum: H = (rho / 144) (h - datum).
    for (int i = 1; i <= net.InteriorNodeCount; ++i)
      state.NodeHead[i] = state.PsiPerFoot *
                          (solution.head[static_cast<std::size_t>(i - 1)] - state.DatumElevation);
    FlowsOfTheLaws(model, net, state, solution.flow);
    usable = ResultsFinite(model, net, state);
  }
  if (!usable) {
    // The culprit: the first value that is not finite, or the node the engine named.
    if (state.InvalidItem == 0 && state.InvalidNode == 0)
      state.InvalidNode = named != kNone ? named + 1 : 1;
    state.NodeHead = heads;
    state.ItemFlow = flows;
    state.NodeImbalance = imbalances;
    SolveSummary summary = Summary(SolveOutcome::Invalid, state);
    summary.item = state.InvalidItem;
    summary.node = state.InvalidItem != 0 ? 0 : state.InvalidNode;
    return summary;
  }
  state.SingularFlag = 0;
  // Equal counts are how the next call recognises a run it can continue.
  state.NewtonIterationCount = state.IterationCount;
  FindMaxImbalance(net, state);
  // A halt takes precedence over convergence, and the new results stay in the tables.
  if (observer && !observer->KeepGoing()) return Summary(SolveOutcome::Halted, state);
  return Summary(result.termination == Termination::Converged ? SolveOutcome::Converged
                                                              : SolveOutcome::NotConverged,
                 state);
}

}  // namespace vorta
