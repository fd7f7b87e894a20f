// Element equations: the flow-pressure relation of every pipe, valve and pump, its linearised
// conductance for the nodal matrix, and the fixed head of an inlet/outlet node.
//
// Units: flow gpm, pressure and head psi, pipe diameter in, length and elevation ft, density
// lb/ft^3, viscosity cP. Every item obeys flow^2 = K x pressure difference; the matrix uses the
// linear form flow = G x difference with G = K / (the flow K was computed at).
#pragma once

#include "core/compiler/compiled_network.h"
#include "core/model/network_model.h"
#include "core/solver/hydraulic_constants.h"
#include "core/solver/solver_state.h"

namespace vorta {

// A valve whose flow is exactly zero (a dead-end valve whose two heads came out equal) has no
// conductance K / q. It is linearised instead at the flow it would pass under this pressure
// difference [psi]: small, so that the valve still acts as the open valve it is, and large enough
// that its conductance stays within a few decades of its neighbours' in the 32-bit matrix.
inline constexpr double ValveZeroFlowDrop = 0.0001;

// The constants of a pipe's law for a liquid, computed once per solve: its start flow (about
// 10 ft/s) [gpm], the Swamee-Jain roughness term eps / (3.7 D) and viscous term (divided by
// q^0.9000001 it gives 5.74 / Re^0.9000001), the friction scale d^5 / (0.000286 L rho) with
// K = ln(x)^2 x scale, and the flow at Reynolds number 5000 [gpm].
struct PipeLawConstants {
  double startFlow = 0, roughnessTerm = 0, viscousTerm = 0, frictionScale = 0, floorFlow = 0;
};
// Input: inside diameter d [in], length [ft], roughness ratio eps / d [ft/in], density [lb/ft^3],
// viscosity [cP].
PipeLawConstants PipeLawConstantsOf(double d, double length, double roughnessRatio, double density,
                                    double viscosity);

// Cubic pump curve P(q) = P0 + c1 q + c2 q^2 + c3 q^3 through the block pressure and the
// pressures at 50, 100 and 150 % of the rated flow.
struct PumpCurve {
  double c1 = 0, c2 = 0, c3 = 0;
};

// Input: a pump record (D1..D4 pressures, D5 rated flow). Output: its curve coefficients, the
// truncated decimals of the curve fit used exactly as given (they do not sum to zero).
PumpCurve PumpCurveOf(const Equipment& pump);

// Input: block pressure P0, curve, flow q. Output: the pump's pressure at q, summed left to right
// as P0 + q c1 + q c2 q + q c3 q q.
double PumpPressure(double p0, const PumpCurve& curve, double q);

// The flow a pump is linearised at when it runs slower: a tenth of its rated flow Q.
inline double PumpFloorFlow(double ratedFlow) { return PumpFloorFraction * ratedFlow; }

// Input: the liquid and the compiled item range. Output: for slots 1..NonIoItemCount the start
// flow and per-type constants (pipes: Coef1, Coef2 and D4, D5 overwritten; valves: K; pumps:
// the curve in Coef1..Coef3). Runs once at the start of every solve.
void PrepareItems(NetworkModel& model, const CompiledNetwork& net, SolverState& solver);

// Input: the current ItemFlow. Output: FlowCoefficient (pipes, pumps; valves keep theirs) and
// Conductance for slots 1..NonIoItemCount. Items of no type there get 0 for both.
void LineariseItems(const NetworkModel& model, const CompiledNetwork& net, SolverState& solver);

// Input: slot s (1..NonIoItemCount) and the node heads. Output: the item's new flow from the
// heads of its UpIndex and DownIndex nodes.
double NewItemFlow(const NetworkModel& model, const CompiledNetwork& net, const SolverState& solver,
                   int s);

// Input: the node heads. Output: ItemFlow of slots 1..NonIoItemCount by NewItemFlow.
void ItemFlowFromHeads(const NetworkModel& model, const CompiledNetwork& net, SolverState& solver);

// Input: inlet/outlet slot s and its node n (compiled number, node records in compiled order).
// Output: the fixed head of the node: the boundary pressure D1 [psig] plus the elevation term.
double BoundaryHead(const NetworkModel& model, const SolverState& solver, int s, int n);

}  // namespace vorta
