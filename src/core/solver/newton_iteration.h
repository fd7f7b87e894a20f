// One iteration of the Newton method (the global gradient method): the same element laws, floors
// and constants as the linear method's iteration (RunIteration), but each item's law is replaced
// by its tangent at the current flow instead of the secant through the origin, and the nodal
// equations are solved in 64-bit. It converges quadratically where the linear method's flows
// converge linearly, and is offered beside it; the interactive solve keeps the linear method.
//
// Per item s from node u to node v, the tangent gives q = g (Hu - Hv) + b with g = 1 / slope and
// b = g c + q0 - g loss(q0) (c the pump's block pressure); the flow balance of every interior
// node in these flows is one row of a symmetric positive definite system for the heads, solved by
// Cholesky elimination. The new flows are the tangents' flows at the new heads; the imbalance
// the run is judged by is that of the flows each item's own law gives at the new heads (as in
// the linear method), so both methods stop by the same measure.
#pragma once

#include "core/compiler/compiled_network.h"
#include "core/model/network_model.h"
#include "core/solver/iteration_control.h"
#include "core/solver/solver_state.h"

namespace vorta {

// Input: a solve prepared by InitialiseSolve (or a finished iteration of either method). Output:
// as RunIteration: IterationCount one higher, the new heads, flows, imbalances and MaxImbalance,
// or Singular (SingularNode: the first interior node whose pivot vanished, which no boundary
// node reaches) or Invalid with heads, flows and imbalances as before. `report`, when given, is
// called before each step. FlowCoefficient and Conductance hold the linearisation at the new
// flows afterwards.
IterationOutcome RunNewtonIteration(const NetworkModel& model, const CompiledNetwork& net,
                                    SolverState& solver, const PhaseReport& report = {});

}  // namespace vorta
