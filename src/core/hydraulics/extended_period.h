// The extended-period simulation of a Network, as EPANET's hydraulic time loop runs it: a steady
// solve at each hydraulic step (the patterns' multipliers, the tanks' levels and the links'
// statuses of that moment, on one HydraulicSolver so the ordering and symbolic analysis are
// reused), simple controls and rule-based controls, tank levels integrated between steps, the
// step shortened to the next event (a pattern period, a report time, a tank filling or
// draining, a control's time or level, a rule firing), and pump energy.
//
//   SimulationOptions options;                 // defaults: the network's [TIMES]
//   SimulationSummary summary;
//   SimulationResult r = Simulate(net, options, &summary);
//
// Results are kept at the report times (REPORT START, then every REPORT TIMESTEP up to the
// duration), in US customary units as a Solution gives them.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/hydraulics/solve.h"
#include "core/network/controls.h"
#include "core/network/network.h"

namespace vorta::hydraulics {

struct SimulationResult;

struct SimulationOptions {
  // Each unset value is taken from the network's [TIMES]; seconds.
  std::optional<long> duration, hydraulicStep, reportStep;
  SolveOptions solve;
  // Called with the result so far each time the run keeps a report time (its last), so that a
  // front end can write out the series while the run goes on.
  std::function<void(const SimulationResult&)> onReport;
  // Returns true when every set value is usable; otherwise false with the reason in *why.
  bool IsValid(std::string* why) const;
};

// A control or rule that changed a link, and when.
struct ControlAction {
  long time = 0;  // s
  ElementId link = kNone;
  std::string cause;  // "control at line N" or "rule LABEL"
  LinkState from = LinkState::Open, to = LinkState::Open;
  double setting = 0;  // the link's setting after the action (NaN: none)
};

// A pump's energy over the run, as EPANET's energy report gives it.
struct PumpEnergy {
  ElementId pump = kNone;
  double utilization = 0;        // percent of the duration on line
  double averageEfficiency = 0;  // percent, over the time on line
  double kwhPerFlow = 0;         // kWh per million gallons (US files) or per m3 (SI files)
  double averageKw = 0;          // over the time on line
  double peakKw = 0;
  double costPerDay = 0;
  double kwh = 0;  // in all
  double hoursOnLine = 0;
};

// A step that did not converge.
struct UnbalancedStep {
  long time = 0;
  int iterations = 0;
  double relativeError = 0;
};

struct SimulationResult {
  std::vector<long> times;  // report times, s
  // One vector per report time, indexed by element id.
  std::vector<std::vector<double>> head, pressure, demand;  // nodes: ft, psi, gpm
  std::vector<std::vector<double>> flow;                    // links: gpm
  std::vector<std::vector<LinkState>> status;
  std::vector<PumpEnergy> energy;  // one per pump, in link order
  double demandCharge = 0;         // peak kW of all pumps together x DEMAND CHARGE
  double peakKw = 0;
  std::vector<ControlAction> actions;
};

struct SimulationSummary {
  Termination termination = Termination::InvalidNetwork;  // Converged: every step converged
  // Why the run did not start or stopped early, as every engine step says it (core/status.h):
  // OptionRefused, NetworkFault (EPANET's error number in `number`: 200 for controls or rules
  // that do not parse) or the failing step's own status (Singular at `node`); ok otherwise.
  vorta::Status status;
  long failedTime = 0;  // the time of the step that ended the run early
  long steps = 0;       // hydraulic steps solved
  std::vector<UnbalancedStep> unbalanced;
  std::vector<ControlProblem> problems;  // controls and rules that do not parse
};

SimulationResult Simulate(const Network& net, const SimulationOptions& options,
                          SimulationSummary* summary);

}  // namespace vorta::hydraulics
