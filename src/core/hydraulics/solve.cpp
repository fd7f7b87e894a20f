// The global gradient iterations at time 0, step for step as EPANET's hydsolve() takes them:
// the links' coefficients, the node system assembled and solved for the junctions' heads, the
// flows updated from the linearisation, the valves' and links' status rules between iterations,
// and the convergence tests of the options.
#include "core/hydraulics/solve.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/hydraulics/engine_units.h"
#include "core/hydraulics/hydraulic_tables.h"
#include "core/hydraulics/iteration_state.h"
#include "core/hydraulics/link_laws.h"
#include "core/hydraulics/link_status.h"
#include "core/hydraulics/node_laws.h"
#include "core/hydraulics/node_system.h"
#include "core/hydraulics/run_state.h"
#include "core/hydraulics/time0_controls.h"

namespace vorta::hydraulics {

namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kPdaFlowTolerance = 0.0001;  // ft^3/s: EPANET's QTOL of its PDA and leak tests
constexpr double kHoldHead = 1e-6;  // ft^2/s: what holds a cut-off junction's head in a trial

// The figures of one trial, in engine units. NewFlows, HeadErrors and Imbalances each fill their
// own part, so a figure keeps its default or last value when its test was not run.
struct Balance {
  double maxHeadError = 0;  // ft
  ElementId maxHeadLink = kNone;
  double maxFlowChange = 0;  // ft^3/s
  double maxImbalance = 0;   // ft^3/s
  ElementId imbalanceNode = kNone;
};

// Marks the nodes whose head is given. They get no row in the node system, which is why
// AssembleSystem tests for a negative row.
std::vector<std::uint8_t> FixedNodes(const Network& net) {
  std::vector<std::uint8_t> fixed(net.nodes.size(), 0);
  for (std::size_t i = 0; i < net.nodes.size(); ++i)
    fixed[i] = net.nodes[i].kind != NodeKind::Junction;
  return fixed;
}

// Must hold before link ends are used as indices into the node table; an end of kNone fails it as
// well if that is negative.
bool EndsValid(const Network& net) {
  const auto nn = static_cast<ElementId>(net.nodes.size());
  for (const Link& l : net.links)
    if (l.from < 0 || l.from >= nn || l.to < 0 || l.to >= nn) return false;
  return true;
}

void LinkEnds(const Network& net, std::vector<ElementId>* from, std::vector<ElementId>* to) {
  from->resize(net.links.size());
  to->resize(net.links.size());
  for (std::size_t k = 0; k < net.links.size(); ++k) {
    (*from)[k] = net.links[k].from;
    (*to)[k] = net.links[k].to;
  }
}

}  // namespace

bool SolveOptions::IsValid(std::string* why) const {
  auto bad = [&](const char* text) {
    if (why) *why = text;
    return false;
  };
  // Written as !(x > 0) so that a NaN, for which every comparison is false, is refused too. An
  // option that is not given is not checked.
  if (accuracy && !(*accuracy > 0.0)) return bad("the accuracy must be a number above 0");
  if (trials && *trials < 1) return bad("the trials must be at least 1");
  // Zero is accepted here and for the flow change: Iterate applies those limits only when they are
  // above 0, so 0 turns the test off.
  if (headError && !(*headError >= 0.0)) return bad("the head error limit must not be negative");
  if (flowChange && !(*flowChange >= 0.0)) return bad("the flow change limit must not be negative");
  if (maxImbalance && !(*maxImbalance > 0.0))
    return bad("the largest imbalance must be a number above 0");
  return true;
}

// Holds what outlives a single solve: the analysed node system, the network's tables and the
// moving state of the iterations. Solve and StartRun go through Prepare, which rebuilds the
// tables; SolveStep goes on with the tables it finds.
struct HydraulicSolver::Impl {
  NodeSystem system;
  HydraulicTables t;
  IterationState st;
  // The shape of the network the constructor or Prepare last gave to Analyse.
  std::vector<ElementId> from, to;
  std::vector<std::uint8_t> fixed;

  bool Prepare(const Network& net, SolveSummary& summary);
  void ApplyOptions(const SolveOptions& options);
  void Start();
  Solution Iterate(const Network& net, const SolveOptions& options, SolveSummary& summary);
  void AssembleSystem();
  double NewFlows(Balance& b, double accuracy);
  void HeadErrors(Balance& b);
  void Imbalances(Balance& b);
  bool PdaConverged() const;
  bool LeakageConverged() const;
  Solution Results(const Network& net) const;
};

// Sets the starting point of the iterations from the tables, so Prepare has to come first.
void HydraulicSolver::Impl::Start() {
  const int nn = t.nodeCount, nl = t.linkCount;
  // Junction heads start at 0. AssembleSystem reads heads at fixed ends only, so the first solve
  // does not depend on them.
  st.head.assign(nn, 0.0);
  for (int i = 0; i < nn; ++i)
    if (t.fixed[i]) st.head[i] = t.initialHead[i];
  st.flow = t.initialFlow;
  st.status = t.initialStatus;
  st.setting = t.initialSetting;
  st.p.assign(nl, 0.0);
  st.y.assign(nl, 0.0);
  st.demandFlow = t.fullDemand;
  st.emitterFlow.assign(nn, 0.0);
  // A flow above zero gives the emitter law a point to be linearised at; the leak flows below
  // start at 0.001 likewise.
  for (int i = 0; i < nn; ++i)
    if (t.emitterKe[i] > 0.0) st.emitterFlow[i] = 1.0;
  // These arrays stay empty without leakage, so every use of them has to test t.hasLeakage first.
  st.leakFixed.assign(t.hasLeakage ? nn : 0, 0.0);
  st.leakVariable.assign(t.hasLeakage ? nn : 0, 0.0);
  for (int i = 0; t.hasLeakage && i < nn; ++i) {
    if (t.leakFixed[i] > 0.0) st.leakFixed[i] = 0.001;
    if (t.leakVariable[i] > 0.0) st.leakVariable[i] = 0.001;
  }
  st.nodeDemand.assign(nn, 0.0);
  st.xflow.assign(nn, 0.0);
  st.relaxFactor = 1.0;
  st.iteration = 0;
}

// Linearises every law at the present flows and builds the equations for the junctions' heads,
// leaving p and y of each link for NewFlows. The order matters: the valves at the end read xflow,
// which must by then hold the links, emitters, leaks and demands.
void HydraulicSolver::Impl::AssembleSystem() {
  NodeSystem& s = system;
  s.Clear();
  std::fill(st.xflow.begin(), st.xflow.end(), 0.0);
  const double* head = st.head.data();
  double* xflow = st.xflow.data();

  // Links: each one's law at its flow, then its coefficients into the system.
  const bool powerLaw = t.formula != HeadlossFormula::DarcyWeisbach;
  for (ElementId k = 0; k < t.linkCount; ++k) {
    // Open power-law pipes take a direct route past LinkLaw. The test law <= LawKind::Pipe relies
    // on the order of the enumerators.
    const LawKind law = t.law[k];
    const LinkCoefficients c = powerLaw && law <= LawKind::Pipe && !IsClosed(st.status[k])
                                   ? PowerLawPipe(t, k, st.flow[k])
                                   : LinkLaw(t, k, st.flow[k], st.status[k], st.setting[k]);
    const double p = c.p;
    // p is the inverse of the law's head loss gradient and y is the head loss times p. A loss of
    // 10 ft with a gradient of 5 ft per ft3/s gives p = 0.2 and y = 2.
    st.p[k] = p;
    // A controlling PRV/PSV/FCV (p 0) has its coefficients from the valves' part below.
    if (p == 0.0) continue;
    st.y[k] = c.y;
    const ElementId n1 = t.from[k], n2 = t.to[k];
    const double q = st.flow[k];
    // xflow gathers each node's net inflow: a link's flow leaves its from node and enters its to
    // node.
    xflow[n1] -= q;
    xflow[n2] += q;
    // Each link adds -p off the diagonal and p to the diagonals of its junction ends, which keeps
    // the matrix symmetric.
    s.AddOffDiagonal(k, -p);
    const int r1 = s.RowOf(n1), r2 = s.RowOf(n2);
    if (r1 >= 0) {
      s.AddDiagonal(r1, p);
      s.Rhs(r1) += st.y[k];
    } else if (r2 >= 0) {
      // The from node's head is known, so its term p * head moves to the right side of the other
      // end's equation. A link between two fixed nodes adds nothing to either right side.
      s.Rhs(r2) += p * head[n1];
    }
    if (r2 >= 0) {
      s.AddDiagonal(r2, p);
      s.Rhs(r2) -= st.y[k];
    } else if (r1 >= 0) {
      s.Rhs(r1) += p * head[n2];
    }
  }

  // Emitters.
  for (ElementId i = 0; i < t.nodeCount; ++i) {
    if (t.fixed[i] || t.emitterKe[i] == 0.0) continue;
    const NodeLaw law = EmitterLaw(t, i, st.emitterFlow[i]);
    const int r = s.RowOf(i);
    // An emitter acts as a link to an imaginary reservoir at the node's elevation, so it touches
    // only the diagonal and the right side.
    s.AddDiagonal(r, 1.0 / law.hgrad);
    s.Rhs(r) += (law.hloss + t.elevation[i]) / law.hgrad;
    xflow[i] -= st.emitterFlow[i];
  }

  // Pressure-dependent demands.
  if (t.demandModel == DemandModel::PDA) {
    const double dp = t.preq - t.pmin;
    // The demand curve's exponent is inverted because DemandLaw gives head from flow, while
    // PdaConverged computes flow from pressure.
    const double n = 1.0 / t.pexp;
    for (ElementId i = 0; i < t.nodeCount; ++i) {
      // Zero and negative demands do not depend on pressure and keep their full value.
      if (t.fixed[i] || t.fullDemand[i] <= 0.0) continue;
      const NodeLaw law = DemandLaw(st.demandFlow[i], t.fullDemand[i], dp, n);
      if (law.hgrad > 0.0) {
        const int r = s.RowOf(i);
        s.AddDiagonal(r, 1.0 / law.hgrad);
        // The imaginary reservoir stands at elevation plus pmin, the level at which the demand
        // falls to zero.
        s.Rhs(r) += (law.hloss + t.elevation[i] + t.pmin) / law.hgrad;
      }
    }
  }

  // Pipe leakage.
  for (ElementId i = 0; t.hasLeakage && i < t.nodeCount; ++i) {
    if (t.fixed[i] || (t.leakFixed[i] == 0.0 && t.leakVariable[i] == 0.0)) continue;
    // The two leak parts are separate paths out of the same junction, each with its own flow and
    // gradient, so each adds its own terms.
    const LeakLaws law = LeakageLaw(t, i, st.leakFixed[i], st.leakVariable[i]);
    const int r = s.RowOf(i);
    if (law.fixed.hgrad > 0.0) {
      s.AddDiagonal(r, 1.0 / law.fixed.hgrad);
      s.Rhs(r) += (law.fixed.hloss + t.elevation[i]) / law.fixed.hgrad;
    }
    if (law.variable.hgrad > 0.0) {
      s.AddDiagonal(r, 1.0 / law.variable.hgrad);
      s.Rhs(r) += (law.variable.hloss + t.elevation[i]) / law.variable.hgrad;
    }
    xflow[i] -= st.leakFixed[i] + st.leakVariable[i];
  }

  // The demands and the flow excess of each junction.
  for (ElementId i = 0; i < t.nodeCount; ++i) {
    if (t.fixed[i]) continue;
    xflow[i] -= st.demandFlow[i];
    // At this point xflow is the junction's excess without the flow of the valves left out above;
    // the PRV and PSV branches depend on that.
    s.Rhs(s.RowOf(i)) += xflow[i];
  }

  // PRVs, PSVs and FCVs whose setting is in force.
  for (ElementId k = 0; k < t.linkCount; ++k) {
    const LawKind law = t.law[k];
    if (law != LawKind::Prv && law != LawKind::Psv && law != LawKind::Fcv) continue;
    // Without a setting the valve has been entered by the link loop, and a second entry would
    // count it twice. This loop relies on LinkLaw giving p = 0 for the valves it does take.
    if (st.setting[k] == kMissing) continue;
    const ElementId n1 = t.from[k], n2 = t.to[k];
    // The rows are used untested, so both ends of such a valve have to be junctions.
    const int i = s.RowOf(n1), j = s.RowOf(n2);
    const double q = st.flow[k];
    const bool active = st.status[k] == Status::Active;
    if (law == LawKind::Prv && active) {
      const double hset = t.elevation[n2] + st.setting[k];
      st.p[k] = 0.0;
      // With p = 0, NewFlows at full step turns the flow into -xflow[n2], what the downstream side
      // lacks. For q = 1.5 and xflow[n2] = -2, y is -0.5 and the new flow is 2.
      st.y[k] = q + xflow[n2];
      // kCbig on the diagonal and hset * kCbig on the right outweigh the row's other terms, which
      // pins the head at hset without changing the matrix's pattern.
      s.Rhs(j) += hset * kCbig;
      s.AddDiagonal(j, kCbig);
      // The downstream deficit is what the valve passes, so it is drawn from the upstream node.
      if (xflow[n2] < 0.0) s.Rhs(i) += xflow[n2];
      continue;
    }
    if (law == LawKind::Psv && active) {
      // The mirror of the PRV: the upstream head is pinned, and the new flow becomes xflow[n1],
      // the surplus arriving there.
      const double hset = t.elevation[n1] + st.setting[k];
      st.p[k] = 0.0;
      st.y[k] = q - xflow[n1];
      s.Rhs(i) += hset * kCbig;
      s.AddDiagonal(i, kCbig);
      if (xflow[n1] > 0.0) s.Rhs(j) += xflow[n1];
      // A minute conductance keeps the two sides joined, so the downstream row has a diagonal even
      // if nothing else feeds it.
      s.AddOffDiagonal(k, -1.0 / kCbig);
      s.AddDiagonal(j, 1.0 / kCbig);
      continue;
    }
    if (law == LawKind::Fcv && active) {
      const double qset = st.setting[k];
      // The set flow is handled as a demand on the upstream node and a supply to the downstream
      // one.
      xflow[n1] -= qset;
      xflow[n2] += qset;
      st.y[k] = q - qset;
      s.Rhs(i) -= qset;
      s.Rhs(j) += qset;
      // With y = q - qset, a full step gives qset plus a negligible p * dh; the small p only keeps
      // the two nodes joined in the matrix.
      st.p[k] = 1.0 / kCbig;
      s.AddOffDiagonal(k, -st.p[k]);
      s.AddDiagonal(i, st.p[k]);
      s.AddDiagonal(j, st.p[k]);
      continue;
    }
    // Open, closed or unable to hold its setting: the valve's own law.
    const LinkCoefficients c = ValveLaw(t, k, q, st.status[k]);
    st.p[k] = c.p;
    st.y[k] = c.y;
    s.AddOffDiagonal(k, -c.p);
    s.AddDiagonal(i, c.p);
    s.AddDiagonal(j, c.p);
    // The link loop skipped this valve before adding its flow to xflow, so -q and y enter the
    // right side together here.
    s.Rhs(i) += c.y - q;
    s.Rhs(j) -= c.y - q;
  }
}

// Moves every flow to the linearised laws' value at the new heads. It needs p and y from
// AssembleSystem and the heads solved from that same system; the emitter, demand and leak laws are
// evaluated again at flows that have not changed since. Returns the total change relative to the
// total flow.
double HydraulicSolver::Impl::NewFlows(Balance& b, double accuracy) {
  double qsum = 0.0, dqsum = 0.0;
  b.maxFlowChange = 0.0;
  const double* head = st.head.data();
  // Cleared first because the link loop below adds up the net inflow of each fixed node.
  for (ElementId i = 0; i < t.nodeCount; ++i)
    if (t.fixed[i]) st.nodeDemand[i] = 0.0;

  for (ElementId k = 0; k < t.linkCount; ++k) {
    const ElementId n1 = t.from[k], n2 = t.to[k];
    const double dh = head[n1] - head[n2];
    // One Newton step. At q = 3 with p = 0.2, y = 2 and dh = 12, dq = 2 - 2.4 = -0.4 and the flow
    // becomes 3.4.
    double dq = (st.y[k] - st.p[k] * dh) * st.relaxFactor;
    // A constant-power pump's flow is kept from turning negative.
    if (t.law[k] == LawKind::Pump &&
        t.pumps[t.pumpOf[k]].curveKind == PumpCurveKind::ConstantPower && dq > st.flow[k])
      dq = st.flow[k] / 2.0;
    // For a constant-power pump at 1.0 with a step of 1.4, dq has been cut to 0.5, so half the
    // flow remains.
    st.flow[k] -= dq;
    qsum += std::fabs(st.flow[k]);
    dqsum += std::fabs(dq);
    b.maxFlowChange = std::max(b.maxFlowChange, std::fabs(dq));
    // A closed link's flow is still updated, but it must not count as water entering or leaving a
    // tank or reservoir.
    if (!IsClosed(st.status[k])) {
      if (t.fixed[n1]) st.nodeDemand[n1] -= st.flow[k];
      if (t.fixed[n2]) st.nodeDemand[n2] += st.flow[k];
    }
  }

  for (ElementId i = 0; i < t.nodeCount; ++i) {
    if (t.fixed[i] || t.emitterKe[i] == 0.0) continue;
    const NodeLaw law = EmitterLaw(t, i, st.emitterFlow[i]);
    const double dh = head[i] - t.elevation[i];
    const double dq = (law.hloss - dh) / law.hgrad * st.relaxFactor;
    st.emitterFlow[i] -= dq;
    qsum += std::fabs(st.emitterFlow[i]);
    dqsum += std::fabs(dq);
    b.maxFlowChange = std::max(b.maxFlowChange, std::fabs(dq));
  }

  if (t.demandModel == DemandModel::PDA) {
    const double dp = std::max(t.preq - t.pmin, kMinPressureDifference);
    const double n = 1.0 / t.pexp;
    for (ElementId i = 0; i < t.nodeCount; ++i) {
      if (t.fixed[i] || t.fullDemand[i] <= 0.0) continue;
      const NodeLaw law = DemandLaw(st.demandFlow[i], t.fullDemand[i], dp, n);
      const double dh = head[i] - t.elevation[i] - t.pmin;
      double dq = (law.hloss - dh) / law.hgrad * st.relaxFactor;
      // Limits a step to 40 % of the full demand, keeping its sign: for a full demand of 0.5
      // ft3/s, no step exceeds 0.2.
      if (std::fabs(dq) > 0.4 * t.fullDemand[i]) dq = 0.4 * (dq < 0 ? -1.0 : 1.0) * t.fullDemand[i];
      st.demandFlow[i] -= dq;
      qsum += std::fabs(st.demandFlow[i]);
      dqsum += std::fabs(dq);
      b.maxFlowChange = std::max(b.maxFlowChange, std::fabs(dq));
    }
  }
  for (ElementId i = 0; t.hasLeakage && i < t.nodeCount; ++i) {
    if (t.fixed[i] || (t.leakFixed[i] == 0.0 && t.leakVariable[i] == 0.0)) continue;
    const LeakLaws law = LeakageLaw(t, i, st.leakFixed[i], st.leakVariable[i]);
    const double h = head[i] - t.elevation[i];
    // A part whose law has no positive gradient keeps its flow, which also avoids a division by
    // zero.
    double dqfa = 0.0, dqva = 0.0;
    if (law.fixed.hgrad > 0.0) {
      dqfa = (law.fixed.hloss - h) / law.fixed.hgrad * st.relaxFactor;
      st.leakFixed[i] -= dqfa;
    }
    if (law.variable.hgrad > 0.0) {
      dqva = (law.variable.hloss - h) / law.variable.hgrad * st.relaxFactor;
      st.leakVariable[i] -= dqva;
    }
    const double dq = dqfa + dqva;
    if (dq == 0.0) continue;
    qsum += std::fabs(st.leakFixed[i] + st.leakVariable[i]);
    dqsum += std::fabs(dq);
    b.maxFlowChange = std::max(b.maxFlowChange, std::fabs(dq));
  }
  // When hardly any water moves, the ratio would mean little or divide by zero, so the plain sum
  // of changes is returned.
  return qsum > accuracy ? dqsum / qsum : dqsum;
}

// Every junction's leakage equals what its leak laws give at its pressure (EPANET's
// leakagehasconverged()).
bool HydraulicSolver::Impl::LeakageConverged() const {
  for (ElementId i = 0; i < t.nodeCount; ++i) {
    if (t.fixed[i] || (t.leakFixed[i] == 0.0 && t.leakVariable[i] == 0.0)) continue;
    const double h = st.head[i] - t.elevation[i];
    // The laws solved for flow: h = 100 ft with coefficients 400 and 400 gives sqrt(0.25) +
    // 0.25^1.5 = 0.5 + 0.125 = 0.625 ft3/s. Without positive pressure the expected leakage is 0.
    double qref = 0.0;
    if (h > 0.0) {
      if (t.leakFixed[i] > 0.0) qref = std::sqrt(h / t.leakFixed[i]);
      if (t.leakVariable[i] > 0.0) qref += std::pow(h / t.leakVariable[i], 1.5);
    }
    if (std::fabs(qref - (st.leakFixed[i] + st.leakVariable[i])) > kPdaFlowTolerance) return false;
  }
  return true;
}

// The largest difference between a link's head difference and its law's head loss at its flow
// (EPANET's checkhydbalance()): a forward evaluation of every open link's law.
void HydraulicSolver::Impl::HeadErrors(Balance& b) {
  b.maxHeadError = 0.0;
  b.maxHeadLink = kNone;
  for (ElementId k = 0; k < t.linkCount; ++k) {
    if (IsClosed(st.status[k])) continue;
    const LinkCoefficients c = LinkLaw(t, k, st.flow[k], st.status[k], st.setting[k]);
    // With p = 0 the link has no head loss law to compare with, as for a valve that controls.
    if (c.p == 0.0) continue;
    const double dh = st.head[t.from[k]] - st.head[t.to[k]];
    // y / p gives back the law's head loss: 2 / 0.2 = 10 ft, so heads 12 ft apart are an error of
    // 2 ft.
    const double error = std::fabs(dh - c.y / c.p);
    if (error > b.maxHeadError) {
      b.maxHeadError = error;
      b.maxHeadLink = k;
    }
  }
}

// The junctions' imbalance in the flows each link's law gives at the heads, to first order from
// the present flows: the stop rule of VORTA's own models.
void HydraulicSolver::Impl::Imbalances(Balance& b) {
  // Borrows xflow as working space; AssembleSystem clears it at the start of the next trial.
  std::vector<double>& excess = st.xflow;
  std::fill(excess.begin(), excess.end(), 0.0);
  for (ElementId i = 0; i < t.nodeCount; ++i)
    if (!t.fixed[i]) excess[i] = -st.demandFlow[i] - st.emitterFlow[i];
  for (ElementId k = 0; k < t.linkCount; ++k) {
    double q = st.flow[k];
    if (IsClosed(st.status[k])) {
      q = 0.0;
    } else {
      const LinkCoefficients c = LinkLaw(t, k, q, st.status[k], st.setting[k]);
      // The full Newton step without the relaxation factor, and st.flow stays as it is. A link
      // with p = 0 counts with its present flow.
      if (c.p != 0.0) q -= c.y - c.p * (st.head[t.from[k]] - st.head[t.to[k]]);
    }
    excess[t.from[k]] -= q;
    excess[t.to[k]] += q;
  }
  b.maxImbalance = 0.0;
  b.imbalanceNode = kNone;
  for (ElementId i = 0; i < t.nodeCount; ++i) {
    if (t.fixed[i]) continue;
    // The second condition takes the first junction even when its excess is 0, so a node is named
    // whenever there is a junction.
    if (std::fabs(excess[i]) > b.maxImbalance || b.imbalanceNode == kNone) {
      b.maxImbalance = std::fabs(excess[i]);
      b.imbalanceNode = i;
    }
  }
}

// Compares each pressure-dependent demand with what the demand curve gives at the junction's
// pressure, within kPdaFlowTolerance.
bool HydraulicSolver::Impl::PdaConverged() const {
  // A dp of 0 is never divided by: with pmin equal to preq, one of the two outer cases below takes
  // every pressure.
  const double dp = t.preq - t.pmin;
  bool converged = true;
  for (ElementId i = 0; i < t.nodeCount; ++i) {
    if (t.fixed[i] || t.fullDemand[i] <= 0.0) continue;
    const double p = st.head[i] - t.elevation[i];
    double q;
    // With pmin 20, preq 100 and exponent 0.5, a pressure of 40 gives (20 / 80)^0.5, or half the
    // full demand.
    if (p <= t.pmin)
      q = 0.0;
    else if (p >= t.preq)
      q = t.fullDemand[i];
    else
      q = t.fullDemand[i] * std::pow((p - t.pmin) / dp, t.pexp);
    if (std::fabs(q - st.demandFlow[i]) > kPdaFlowTolerance) converged = false;
  }
  return converged;
}

// Turns the engine's state into gpm, psi, ft and ft/s. It does not ask whether the iterations
// converged.
Solution HydraulicSolver::Impl::Results(const Network& net) const {
  Solution s;
  const int nn = t.nodeCount, nl = t.linkCount;
  const double psiPerFoot = kPsiPerFoot * t.specificGravity;
  s.head.resize(nn);
  s.pressure.resize(nn);
  s.demand.resize(nn);
  for (int i = 0; i < nn; ++i) {
    s.head[i] = st.head[i];
    s.pressure[i] = (st.head[i] - t.elevation[i]) * psiPerFoot;
    // The sign differs by node: net inflow at a tank or reservoir, outflow at a junction.
    double outflow = t.fixed[i] ? st.nodeDemand[i] : st.demandFlow[i] + st.emitterFlow[i];
    if (t.hasLeakage && !t.fixed[i]) outflow += st.leakFixed[i] + st.leakVariable[i];
    s.demand[i] = outflow * kGpmPerCfs;
  }
  s.flow.resize(nl);
  s.velocity.resize(nl);
  s.headLoss.resize(nl);
  s.status.resize(nl);
  for (int k = 0; k < nl; ++k) {
    const bool closed = IsClosed(st.status[k]);
    const double q = st.flow[k];
    s.flow[k] = closed ? 0.0 : q * kGpmPerCfs;
    const double d = t.diameter[k];
    // Flow over the pipe's area: 1.57 ft3/s through a diameter of 1 ft (0.785 ft2) is 2 ft/s.
    // Pumps and links without a diameter report 0.
    s.velocity[k] =
        closed || t.law[k] == LawKind::Pump || d <= 0.0 ? 0.0 : std::fabs(q) / (kPi * d * d / 4.0);
    s.headLoss[k] = closed ? 0.0 : st.head[t.from[k]] - st.head[t.to[k]];
    Status reported = st.status[k];
    // Only the reported status changes here. The flow limit scales with the pump's speed, and a
    // reversed flow takes precedence over it. The >= test relies on the order of the Status
    // enumerators.
    if (t.law[k] == LawKind::Pump && reported >= Status::Open) {
      if (q > st.setting[k] * t.pumps[t.pumpOf[k]].qmax) reported = Status::Xflow;
      if (q < 0.0) reported = Status::Xhead;
    }
    s.status[k] = ReportedState(reported);
  }
  (void)net;
  return s;
}

// Analyses the system ahead of the first solve. With an invalid link end it stops, since Analyse
// would be given node indices outside the table.
HydraulicSolver::HydraulicSolver(const Network& net) : impl_(std::make_unique<Impl>()) {
  if (!EndsValid(net)) return;
  impl_->fixed = FixedNodes(net);
  LinkEnds(net, &impl_->from, &impl_->to);
  impl_->system.Analyse(impl_->fixed, impl_->from, impl_->to);
}

// Defaulted here, where Impl is a complete type, as unique_ptr needs to destroy it.
HydraulicSolver::~HydraulicSolver() = default;
// A moved-from solver has no Impl; it can be destroyed or assigned to, but not solve.
HydraulicSolver::HydraulicSolver(HydraulicSolver&&) noexcept = default;
HydraulicSolver& HydraulicSolver::operator=(HydraulicSolver&&) noexcept = default;

namespace {

// The outcome of a run that did not converge: `code`, the reason in words, EPANET's error number
// (or 0) and the node it is at (or kNone), named.
vorta::Status RunOutcome(const Network& net, StatusCode code, std::string text, int number = 0,
                         ElementId node = kNone) {
  // Qualified because Status alone means a link's status in this namespace.
  vorta::Status status{.code = code, .text = std::move(text)};
  if (node != kNone && static_cast<std::size_t>(node) < net.nodes.size()) {
    status.node = net.nodes[static_cast<std::size_t>(node)].name;
    status.place = StatusPlace::Node;
  }
  status.number = number;
  return status;
}

}  // namespace

// Builds the tables from the network and makes sure the system matches its shape. On failure the
// summary already holds the reason, so callers just return.
bool HydraulicSolver::Impl::Prepare(const Network& net, SolveSummary& summary) {
  TableError error;
  if (!BuildTables(net, &t, &error)) {
    summary.termination = Termination::InvalidNetwork;
    summary.status =
        RunOutcome(net, StatusCode::NetworkFault, error.message, error.code, error.node);
    return false;
  }
  // The node system: analysed once for this shape of network.
  if (!system.Fits(t.fixed, t.from, t.to)) {
    fixed = t.fixed;
    from = t.from;
    to = t.to;
    system.Analyse(fixed, from, to);
  }
  return true;
}

// Has to follow Prepare, which fills the same tables. SolveStep does not rebuild them, so a value
// set at one step stays in force at later ones until replaced.
void HydraulicSolver::Impl::ApplyOptions(const SolveOptions& options) {
  if (options.accuracy) t.accuracy = *options.accuracy;
  if (options.trials) t.trials = *options.trials;
  if (options.headError) t.headErrorLimit = *options.headError;
  // Given in gpm, held in ft3/s.
  if (options.flowChange) t.flowChangeLimit = *options.flowChange / kGpmPerCfs;
}

Solution HydraulicSolver::Solve(const Network& net, const SolveOptions& options,
                                SolveSummary* summaryOut) {
  SolveSummary local;
  SolveSummary& summary = summaryOut ? *summaryOut : local;
  // Clears whatever an earlier call left in the caller's summary.
  summary = SolveSummary{};
  Impl& m = *impl_;
  std::string why;
  if (!options.IsValid(&why)) {
    summary.termination = Termination::InvalidNetwork;
    summary.status = RunOutcome(net, StatusCode::OptionRefused, why);
    return {};
  }
  if (!m.Prepare(net, summary)) return {};
  m.ApplyOptions(options);
  m.Start();
  // The controls act on the state Start has just set, so they come after it and before the first
  // trial.
  ApplyStartControls(net, m.t, m.st.head.data(),
                     {m.st.status.data(), m.st.setting.data(), m.st.flow.data()});
  return m.Iterate(net, options, summary);
}

// Fills the state at time 0 without solving or applying controls. The tables it prepares are the
// ones SolveStep uses, so it has to run first, on the same solver and network.
bool HydraulicSolver::StartRun(const Network& net, RunState* state, SolveSummary* summaryOut) {
  SolveSummary local;
  SolveSummary& summary = summaryOut ? *summaryOut : local;
  summary = SolveSummary{};
  Impl& m = *impl_;
  if (!m.Prepare(net, summary)) return false;
  m.Start();
  RunState& r = *state;
  r.time = 0;
  r.head = m.st.head;
  r.flow = m.st.flow;
  r.status = m.st.status;
  r.setting = m.st.setting;
  r.emitterFlow = m.st.emitterFlow;
  r.nodeDemand.assign(static_cast<std::size_t>(m.t.nodeCount), 0.0);
  r.systemDemand = 0;
  r.restartFlow.clear();
  r.pcvLoss.clear();
  for (int k = 0; k < m.t.linkCount; ++k) {
    const LawKind law = m.t.law[k];
    if (law == LawKind::Pump &&
        m.t.pumps[m.t.pumpOf[k]].curveKind == PumpCurveKind::ConstantPower) {
      // Sizes the array at the first such pump; later calls change nothing, so entries already
      // written stay.
      r.restartFlow.resize(static_cast<std::size_t>(m.t.linkCount), kMissing);
      r.restartFlow[k] = m.t.pumps[m.t.pumpOf[k]].q0;
    }
    if (law == LawKind::Pcv) {
      r.pcvLoss.resize(static_cast<std::size_t>(m.t.linkCount), 0.0);
      r.pcvLoss[k] = m.t.resistance[k];
    }
  }
  return true;
}

// Solves one step from the state and writes the result back. r.time is read but not advanced; that
// is the caller's part.
Solution HydraulicSolver::SolveStep(const Network& net, const SolveOptions& options,
                                    RunState* state, SolveSummary* summaryOut) {
  SolveSummary local;
  SolveSummary& summary = summaryOut ? *summaryOut : local;
  summary = SolveSummary{};
  Impl& m = *impl_;
  std::string why;
  if (!options.IsValid(&why)) {
    summary.termination = Termination::InvalidNetwork;
    summary.status = RunOutcome(net, StatusCode::OptionRefused, why);
    return {};
  }
  HydraulicTables& t = m.t;
  IterationState& st = m.st;
  RunState& r = *state;
  m.ApplyOptions(options);
  // Comes before the demands and fixed heads are read from the tables below, so that they belong
  // to this step's time.
  SetPatternPeriod(net, r.time, &t);
  r.systemDemand = 0;
  for (int i = 0; i < t.nodeCount; ++i)
    if (!t.fixed[i] && t.fullDemand[i] > 0.0) r.systemDemand += t.fullDemand[i];
  st.head = r.head;
  // Reservoir heads come from the tables; a tank keeps the water surface carried in the state.
  for (int i = 0; i < t.nodeCount; ++i)
    if (t.fixed[i] && !t.isTank[i]) st.head[i] = t.initialHead[i];
  st.flow = r.flow;
  st.status = r.status;
  st.setting = r.setting;
  // Controls and rules change the loss in the state, so it has to be copied into the tables the
  // link laws read. The loop does nothing without a PCV.
  for (int k = 0; k < static_cast<int>(r.pcvLoss.size()); ++k)
    if (t.law[k] == LawKind::Pcv) t.resistance[k] = r.pcvLoss[k];
  // RunState has no leak flows: those go on from what this solver last held.
  st.emitterFlow = r.emitterFlow;
  st.demandFlow = t.fullDemand;
  st.relaxFactor = 1.0;
  st.iteration = 0;
  Solution s = m.Iterate(net, options, summary);
  // Written back even when the step did not converge, so the summary has to be consulted.
  r.head = st.head;
  r.flow = st.flow;
  r.status = st.status;
  r.setting = st.setting;
  r.emitterFlow = st.emitterFlow;
  for (int i = 0; i < t.nodeCount; ++i)
    r.nodeDemand[i] = t.fixed[i] ? st.nodeDemand[i]
                                 : st.demandFlow[i] + st.emitterFlow[i] +
                                       (t.hasLeakage ? st.leakFixed[i] + st.leakVariable[i] : 0.0);
  return s;
}

// Each trial assembles, solves for heads, updates flows, adjusts valves and then tests. Passing
// the tests ends the run only if no status changes as a result.
Solution HydraulicSolver::Impl::Iterate(const Network& net, const SolveOptions& options,
                                        SolveSummary& summary) {
  Impl& m = *this;
  const bool imbalanceRule = options.maxImbalance.has_value();
  // When given, this limit takes the place of the relative flow change test; the other limits
  // still apply.
  const double maxImbalance = imbalanceRule ? *options.maxImbalance / kGpmPerCfs : 0.0;

  // Points into the summary while the trials run and is reset below, because the summary may be
  // gone after the call.
  st.changes = &summary.statusChanges;
  NodeSystem& sys = m.system;
  Balance balance;
  int nextCheck = t.checkFrequency;
  // Negative extra trials count as none: 40 trials with 10 extra allow 50, with -1 they allow 40.
  const int maxTrials = t.trials + std::max(t.extraTrials, 0);
  int iter = 1;
  double relerr = 0.0;
  int singularRow = -1;
  bool converged = false;
  while (iter <= maxTrials) {
    st.iteration = iter;
    m.AssembleSystem();
    // A negative result means solved; otherwise it is the row at which the system is singular.
    singularRow = sys.FactoriseAndSolve();
    if (singularRow >= 0) {
      // A controlling valve that makes the system singular is released and the trial repeated.
      if (ReleaseBadValve(t, st, sys.NodeOf(singularRow))) continue;
      // A junction cut off from every tank and reservoir but by closed links (pumps off, tanks
      // empty) keeps only their 1e-8 conductance, below the round-off of its open links':
      // EPANET's factorisation goes on with what the round-off leaves, and so does this one,
      // with every junction held to its last head by a conductance of kHoldHead (which adds
      // nothing once the heads settle). A network that is singular otherwise ends here.
      if (!CutOffFromSources(t, st, sys.NodeOf(singularRow))) break;
      for (int r = 0; r < sys.Rows(); ++r) {
        sys.AddDiagonal(r, kHoldHead);
        sys.Rhs(r) += kHoldHead * st.head[sys.NodeOf(r)];
      }
      singularRow = sys.FactoriseAndSolve();
      if (singularRow >= 0) break;
    }
    // Only junctions have rows, so fixed heads are untouched.
    for (int r = 0; r < sys.Rows(); ++r) st.head[sys.NodeOf(r)] = sys.Head(r);
    // Uses the relaxation factor chosen in the previous trial; the factor set below is for the
    // next one.
    relerr = m.NewFlows(balance, t.accuracy);

    st.relaxFactor = 1.0;
    bool valveChange = false;
    if (t.dampLimit > 0.0) {
      // With a damping limit, valves are checked and steps cut to 0.6 only once the error is down
      // to the limit. At a limit of 0.01, an error of 0.05 leaves full steps and no valve check.
      if (relerr <= t.dampLimit) {
        st.relaxFactor = 0.6;
        valveChange = UpdateValveStatus(t, st);
      }
    } else {
      valveChange = UpdateValveStatus(t, st);
    }

    // The convergence tests of the options.
    bool passed;
    if (imbalanceRule) {
      m.Imbalances(balance);
      passed = balance.maxImbalance <= maxImbalance;
    } else {
      passed = relerr <= t.accuracy;
    }
    // Each further test runs only if those before it passed, which spares evaluating every law in
    // early trials.
    if (passed && t.headErrorLimit > 0.0) {
      m.HeadErrors(balance);
      passed = balance.maxHeadError <= t.headErrorLimit;
    }
    if (passed && t.flowChangeLimit > 0.0) passed = balance.maxFlowChange <= t.flowChangeLimit;
    if (passed && t.hasLeakage) passed = m.LeakageConverged();
    if (passed && t.demandModel == DemandModel::PDA) passed = m.PdaConverged();

    if (passed) {
      // In the extra trials link statuses and pressure controls are no longer consulted, so
      // balanced flows are enough to stop.
      if (iter > t.trials) {
        converged = true;
        break;
      }
      bool statusChange = valveChange;
      // This and the pressure controls both have to run, as each may change the state; neither is
      // skipped when the other reports a change.
      if (UpdateLinkStatus(t, st)) statusChange = true;
      if (ApplyPressureControls(t, st.head.data(),
                                {st.status.data(), st.setting.data(), st.flow.data()}))
        statusChange = true;
      // A changed status makes the balance just found out of date, so another trial is needed.
      if (!statusChange) {
        converged = true;
        break;
      }
      nextCheck = iter + t.checkFrequency;
    } else if (iter <= t.maxCheck && iter == nextCheck) {
      // The periodic check of an unbalanced network: with a frequency of 2 and maxCheck 10, trials
      // 2, 4 and so on to 10. Its result is not needed, since another trial follows anyway.
      UpdateLinkStatus(t, st);
      nextCheck += t.checkFrequency;
    }
    ++iter;
  }

  // The figures of the last trial; the head errors where asked for or where the run failed.
  const bool convergedInTrials = singularRow < 0 && converged && iter <= t.trials;
  if (options.headErrors || !convergedInTrials) m.HeadErrors(balance);
  // Running out of trials leaves iter one past the limit.
  summary.iterations = std::min(iter, maxTrials);
  summary.relativeError = relerr;
  summary.maxHeadError = balance.maxHeadError;
  summary.maxFlowChange = balance.maxFlowChange * kGpmPerCfs;
  // The worst head error belongs to a link; its from node stands for it.
  summary.worstNode = balance.maxHeadLink == kNone ? kNone : t.from[balance.maxHeadLink];
  summary.maxImbalance = balance.maxImbalance * kGpmPerCfs;
  summary.imbalanceNode = balance.imbalanceNode;
  st.changes = nullptr;

  if (singularRow >= 0) {
    const ElementId node = sys.NodeOf(singularRow);
    summary.termination = Termination::Singular;
    summary.status =
        RunOutcome(net, StatusCode::Singular,
                   "the hydraulic equations cannot be solved: the system is singular at node " +
                       net.nodes[node].name,
                   110, node);
  } else if (convergedInTrials) {
    summary.termination = Termination::Converged;
  } else if (t.extraTrials >= 0) {
    // Reached also when convergence came in an extra trial, which is reported as unbalanced with
    // its own text.
    summary.termination = Termination::Unbalanced;
    summary.status =
        RunOutcome(net, StatusCode::NotConverged,
                   converged ? "the network converged only in the extra trials of UNBALANCED "
                               "CONTINUE: its statuses may be unstable"
                             : "the network is unbalanced after " + std::to_string(maxTrials) +
                                   " trials (UNBALANCED CONTINUE)");
  } else {
    // Extra trials are negative here, so the trials made were exactly t.trials.
    summary.termination = Termination::IterationLimit;
    summary.status =
        RunOutcome(net, StatusCode::NotConverged,
                   "the network did not converge in " + std::to_string(t.trials) + " trials");
  }
  // The last trial's figures are returned on failure too; the summary's termination tells the
  // cases apart.
  return m.Results(net);
}

// For a single solve. Repeated solves of one network shape are cheaper on a kept HydraulicSolver,
// which reuses its analysis.
Solution Solve(const Network& net, const SolveOptions& options, SolveSummary* summary) {
  HydraulicSolver solver(net);
  return solver.Solve(net, options, summary);
}

}  // namespace vorta::hydraulics
