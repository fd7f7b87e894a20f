// The steady-state engine for a Network: EPANET's global gradient method at time 0, each
// iteration a sparse LDL^T factorisation of the symmetric node system (ordering and symbolic
// analysis once per network shape, numeric factorisation per iteration).
//
//   hydraulics::SolveOptions options;        // defaults: the network's own [OPTIONS]
//   hydraulics::SolveSummary summary;
//   hydraulics::Solution s = hydraulics::Solve(net, options, &summary);
//   if (!summary.status) ... summary.status.text ...     // or by summary.termination
//
// A HydraulicSolver keeps the ordering and symbolic analysis of one network shape, so that many
// solves of networks with the same nodes and links (a sweep, a Python loop, the steps of an
// extended-period run) pay for the numeric factorisation only.
//
// Results are in US customary units whatever the file's: head and elevation ft, pressure psi,
// demand and flow gpm, velocity ft/s, head loss ft (upstream minus downstream head across the
// link). Vectors are indexed by the Network's element ids.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/network/network.h"
#include "core/status.h"

namespace vorta::hydraulics {

struct SolveOptions {
  // Each unset value is taken from the network's [OPTIONS].
  std::optional<double> accuracy;    // relative flow change (sum |dq| / sum |q|)
  std::optional<int> trials;         // iteration limit
  std::optional<double> headError;   // ft; 0: not tested
  std::optional<double> flowChange;  // gpm; 0: not tested
  // The stop rule of VORTA's own models (a model file's --tolerance): when set, it replaces the
  // ACCURACY test, and the run stops after the first iteration at which no junction is out of
  // balance by more than this many gpm in the flows each link's law gives at the new heads (to
  // first order: flow + (head difference - law's head loss at the flow) / law's slope).
  std::optional<double> maxImbalance;
  // SolveSummary::maxHeadError and worstNode of a run that converged: a forward evaluation of
  // every link's law after the last iteration, made only when asked for (a run that did not
  // converge gives them always, to say where it failed).
  bool headErrors = false;
  // Returns true when every set value is usable; otherwise false with the reason in *why.
  bool IsValid(std::string* why) const;
};

enum class Termination {
  Converged,       // every convergence test of the options passed
  IterationLimit,  // TRIALS reached (UNBALANCED STOP); results are those of the last trial
  Unbalanced,      // TRIALS reached and UNBALANCED CONTINUE ran its extra trials
  Singular,        // the node system could not be factorised: the status's node names where
  InvalidNetwork,  // the network cannot be solved as given; the status's text says why
};

// What the status of a link became during a run, and when.
enum class LinkState : std::uint8_t {
  Closed,  // closed by its input status, or a check valve shut against reverse flow
  Open,
  Active,      // a valve controlling to its setting
  TempClosed,  // a pump or valve closed because it cannot deliver (EPANET's XHEAD / XFCV ...)
  Xhead,       // a pump closed because it cannot deliver the head asked of it
  Xflow,       // a pump or FCV that cannot deliver the flow asked of it
  Xpressure,   // a PRV/PSV that cannot deliver its setting
};

struct StatusChange {
  int iteration = 0;
  ElementId link = kNone;
  LinkState from = LinkState::Open, to = LinkState::Open;
};

struct SolveSummary {
  Termination termination = Termination::InvalidNetwork;
  // The run's outcome as every engine step says it (core/status.h): ok when Converged;
  // NotConverged (IterationLimit, Unbalanced), Singular, OptionRefused (a SolveOptions value) or
  // NetworkFault (InvalidNetwork) with the reason in words in `text`, EPANET's error number in
  // `number` where it has one (110: singular ...) and the node's name in `node` where the
  // system was singular or a node is at fault. UNBALANCED CONTINUE's converged run also words
  // its caution in `text`.
  vorta::Status status;
  int iterations = 0;
  double relativeError = 0;     // sum |dq| / sum |q| of the last iteration
  double maxHeadError = 0;      // ft (SolveOptions::headErrors)
  double maxFlowChange = 0;     // gpm
  ElementId worstNode = kNone;  // the node of the largest head error (SolveOptions::headErrors)
  // With SolveOptions::maxImbalance: the largest junction imbalance of the last iteration [gpm]
  // and its junction.
  double maxImbalance = 0;
  ElementId imbalanceNode = kNone;
  std::vector<StatusChange> statusChanges;
};

struct Solution {
  // Nodes.
  std::vector<double> head, pressure, demand;
  // Links.
  std::vector<double> flow, velocity, headLoss;
  std::vector<LinkState> status;
};

struct RunState;  // core/hydraulics/run_state.h

class HydraulicSolver {
 public:
  // Orders the node system of `net` and analyses its pattern; `net` need not outlive it.
  explicit HydraulicSolver(const Network& net);
  ~HydraulicSolver();
  HydraulicSolver(HydraulicSolver&&) noexcept;
  HydraulicSolver& operator=(HydraulicSolver&&) noexcept;

  // Solves `net`, which must have the nodes and links (and their ends) of the network this
  // solver was made for; its values may differ.
  Solution Solve(const Network& net, const SolveOptions& options, SolveSummary* summary);

  // An extended-period run (core/hydraulics/extended_period.h). StartRun builds the working
  // tables of `net` and the state at time 0 (the input's statuses, settings and first flows,
  // the tanks at their initial levels); false, with the reason in *summary, when the network
  // cannot be solved. SolveStep solves the step at state->time from the state the run carries
  // (the demands and reservoir heads of that moment's pattern period) and leaves the step's
  // heads, flows, statuses and inflows in it.
  bool StartRun(const Network& net, RunState* state, SolveSummary* summary);
  Solution SolveStep(const Network& net, const SolveOptions& options, RunState* state,
                     SolveSummary* summary);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// One solve of one network: a HydraulicSolver made and used once.
Solution Solve(const Network& net, const SolveOptions& options, SolveSummary* summary);

}  // namespace vorta::hydraulics
