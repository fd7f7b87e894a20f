/*
 * Steps a network through time by alternating a hydraulic solve with a move of the tanks. Each
 * turn of the loop in Simulate sets pump speeds from patterns, applies the simple controls,
 * solves, keeps a report when one is due, and asks TimeStep how far to go. TimeStep cuts the step
 * at the next event and leaves the tanks at its end, while the clock is advanced for good in
 * Simulate. The helpers share one Run, and the order matters because each stage reads the heads,
 * demands and settings that the earlier ones left in its state.
 */
#include "core/hydraulics/extended_period.h"

#include <algorithm>
#include <cmath>

#include "core/hydraulics/engine_units.h"
#include "core/hydraulics/iteration_state.h"
#include "core/hydraulics/pump_energy.h"
#include "core/hydraulics/rule_check.h"
#include "core/hydraulics/run_state.h"
#include "core/hydraulics/tank_volumes.h"
#include "core/network/rules.h"

namespace vorta::hydraulics {

namespace {

constexpr long kSecondsPerDay = 86400;

// Rounds halves away from zero, since the cast truncates towards it: 2.5 gives 3 and -2.5 gives
// -3.
long RoundToLong(double x) { return static_cast<long>(x >= 0 ? x + 0.5 : x - 0.5); }

// Reduces the engine's statuses to the three a control can name, so that ControlTimeStep can
// compare the two.
ControlStatus StatusClass(Status s) {
  if (IsClosed(s)) return ControlStatus::Closed;
  return s == Status::Active ? ControlStatus::Active : ControlStatus::Open;
}

// Everything the time loop carries besides the engine's state.
struct Run {
  explicit Run(const Network& network)
      : net(network), units(FactorsOf(network.options)), tanks(TankGeometries(network)) {}
  // Held by reference, so the network must outlive the run.
  const Network& net;
  UnitFactors units;
  std::vector<TankGeometry> tanks;
  // Index into tanks for each node, or -1 where the node has none; Simulate fills it before the
  // loop.
  std::vector<int> tankOfNode;
  std::vector<SimpleControl> controls;
  std::vector<Rule> rules;
  // Times are in seconds. Simulate replaces these defaults with the network's times or the
  // caller's overrides.
  long duration = 0, hydraulicStep = 3600, reportStep = 3600, reportStart = 0;
  long patternStep = 3600, patternStart = 0, ruleStep = 360, startClock = 0;
  RunState state;
  std::vector<double> volume;  // ft3 of water in each tank, by node
  SimulationResult result;
  PumpEnergyMeter energy;
};

// A link's setting in the state's units from a setting in the file's units.
double SettingFromFile(const Run& run, ElementId k, double setting) {
  // Pump speeds and the remaining valve kinds carry no unit to convert. In an SI file a PRV set to
  // 30 m becomes 30 / 0.3048, about 98.4 ft. There is no test for kMissing here, so callers check
  // hasSetting first.
  const Link& link = run.net.links[static_cast<std::size_t>(k)];
  if (link.kind != LinkKind::Valve) return setting;
  switch (link.valveKind) {
    case ValveKind::PRV:
    case ValveKind::PSV:
    case ValveKind::PBV: return setting / run.units.pressure;
    case ValveKind::FCV: return setting / run.units.flow;
    default: return setting;
  }
}

// EPANET's resetpumpflow(): a constant-power pump that is reopened restarts from its design
// flow.
void ResetPumpFlow(Run& run, ElementId k) {
  const std::size_t i = static_cast<std::size_t>(k);
  // A missing entry, or a list shorter than the links, leaves the flow as it is.
  if (i < run.state.restartFlow.size() && run.state.restartFlow[i] != kMissing)
    run.state.flow[i] = run.state.restartFlow[i];
}

// A PCV given a new setting (percent open, or kMissing) takes the loss coefficient of it.
void SetPcvLoss(Run& run, ElementId k, double setting) {
  const Link& link = run.net.links[static_cast<std::size_t>(k)];
  if (link.kind == LinkKind::Valve && link.valveKind == ValveKind::PCV)
    run.state.pcvLoss[static_cast<std::size_t>(k)] = PcvLossAt(run.net, k, setting);
}

// EPANET's setlinkstatus(): open (true) or close a link.
void SetLinkStatus(Run& run, ElementId k, bool open) {
  const Link& link = run.net.links[static_cast<std::size_t>(k)];
  const std::size_t i = static_cast<std::size_t>(k);
  const bool isValve = link.kind == LinkKind::Valve;
  const bool isGpv = isValve && link.valveKind == ValveKind::GPV;
  if (open) {
    if (link.kind == LinkKind::Pump) {
      // Opening a pump puts it at full speed, whatever speed it had before.
      run.state.setting[i] = 1.0;
      if (run.state.status[i] == Status::Closed) ResetPumpFlow(run, k);
    }
    // With kMissing no setting is in force, so the valve is simply open or closed instead of
    // regulating. A GPV keeps its setting.
    if (isValve && !isGpv) run.state.setting[i] = kMissing;
    run.state.status[i] = Status::Open;
  } else {
    if (link.kind == LinkKind::Pump) run.state.setting[i] = 0.0;
    if (isValve && !isGpv) run.state.setting[i] = kMissing;
    run.state.status[i] = Status::Closed;
  }
}

// EPANET's setlinksetting(): a pump's speed or a valve's setting (state units).
void SetLinkSetting(Run& run, ElementId k, double value) {
  const Link& link = run.net.links[static_cast<std::size_t>(k)];
  const std::size_t i = static_cast<std::size_t>(k);
  Status& s = run.state.status[i];
  if (link.kind == LinkKind::Pump) {
    run.state.setting[i] = value;
    // Speed and status of a pump move together: a positive speed opens a closed pump and a zero
    // speed closes a running one.
    if (value > 0 && IsClosed(s)) {
      ResetPumpFlow(run, k);
      s = Status::Open;
    }
    if (value == 0 && !IsClosed(s)) s = Status::Closed;
  } else if (link.kind == LinkKind::Valve && link.valveKind == ValveKind::FCV) {
    run.state.setting[i] = value;
    s = Status::Active;
  } else {
    // Tested before the setting is overwritten, because a missing setting is what marks a valve as
    // closed by status alone. Such a valve opens when it is given a setting; a closed one that
    // already had a setting keeps its status.
    if (run.state.setting[i] == kMissing && IsClosed(s)) s = Status::Open;
    SetPcvLoss(run, k, value);
    run.state.setting[i] = value;
  }
}

// A link's setting in the file's units, NaN where none is in force.
double SettingInFile(const Run& run, ElementId k) {
  // The inverse of SettingFromFile; the two must list the same valve kinds with the same factors,
  // or recorded settings would not match the file's.
  const double setting = run.state.setting[static_cast<std::size_t>(k)];
  if (setting == kMissing) return NAN;
  const Link& link = run.net.links[static_cast<std::size_t>(k)];
  if (link.kind != LinkKind::Valve) return setting;
  switch (link.valveKind) {
    case ValveKind::PRV:
    case ValveKind::PSV:
    case ValveKind::PBV: return setting * run.units.pressure;
    case ValveKind::FCV: return setting * run.units.flow;
    default: return setting;
  }
}

// Call this after the link was changed: the new status and setting are read from the state, so the
// old status has to be passed in.
void Record(Run& run, ElementId k, Status before, std::string cause) {
  const std::size_t i = static_cast<std::size_t>(k);
  run.result.actions.push_back({run.state.time, k, std::move(cause), ReportedState(before),
                                ReportedState(run.state.status[i]), SettingInFile(run, k)});
}

// The pattern period of run time t.
long PatternPeriod(const Run& run, long t) { return (t + run.patternStart) / run.patternStep; }

double Multiplier(const Network& net, ElementId pattern, long period) {
  if (pattern == kNone) return 1.0;
  const std::vector<double>& f = net.patterns[static_cast<std::size_t>(pattern)].multipliers;
  if (f.empty()) return 1.0;
  // A pattern repeats when the run outlasts it: with 24 multipliers, period 25 uses index 1.
  return f[static_cast<std::size_t>(period % static_cast<long>(f.size()))];
}

// EPANET's demands(): the pump speed patterns of this period (demands and reservoir heads
// follow the period inside the solve).
void ApplySpeedPatterns(Run& run) {
  const long period = PatternPeriod(run, run.state.time);
  for (std::size_t i = 0; i < run.net.links.size(); ++i) {
    const Link& link = run.net.links[i];
    if (link.kind != LinkKind::Pump || link.speedPattern == kNone) continue;
    // Going through SetLinkSetting lets a multiplier of 0 stop the pump and a later positive one
    // restart it. Controls are applied afterwards, so one acting at the same moment overrides the
    // pattern.
    SetLinkSetting(run, static_cast<ElementId>(i), Multiplier(run.net, link.speedPattern, period));
  }
}

// EPANET's controls(): the simple controls that act at this moment.
void ApplyControls(Run& run) {
  for (const SimpleControl& c : run.controls) {
    if (!c.enabled) continue;
    bool reset = false;
    const std::size_t k = static_cast<std::size_t>(c.link);
    if (c.node != kNone && run.tankOfNode[static_cast<std::size_t>(c.node)] >= 0) {
      const std::size_t n = static_cast<std::size_t>(c.node);
      const TankGeometry& tank = run.tanks[static_cast<std::size_t>(run.tankOfNode[n])];
      const double h = run.state.head[n];
      // One second of the tank's flow, as a volume, is the tolerance of the level test. Steps are
      // whole seconds, so a tank may stop just short of the level. With a flow of 0.5 ft3/s and
      // 1000 ft3 at the control's level, a low-level control acts from 1000.5 ft3 down.
      const double vplus = std::fabs(run.state.nodeDemand[n]);
      const double v1 = TankVolume(tank, h);
      const double v2 = TankVolume(tank, tank.elevation + c.grade / run.units.length);
      if (c.kind == ControlKind::LowLevel && v1 <= v2 + vplus) reset = true;
      if (c.kind == ControlKind::HighLevel && v1 >= v2 - vplus) reset = true;
    }
    // Times are matched exactly, which works because ControlTimeStep cuts the step so that it ends
    // on the control's second.
    if (c.kind == ControlKind::Timer && c.time == run.state.time) reset = true;
    if (c.kind == ControlKind::TimeOfDay &&
        (run.state.time + run.startClock) % kSecondsPerDay == c.time)
      reset = true;
    if (!reset) continue;
    const Link& link = run.net.links[k];
    // An active valve counts as open here.
    const ControlStatus s1 =
        IsClosed(run.state.status[k]) ? ControlStatus::Closed : ControlStatus::Open;
    const ControlStatus s2 = c.status;
    const double k1 = run.state.setting[k];
    double k2 = k1;
    // Pipes keep the setting they have; for pumps and valves, a control without a setting leaves
    // none in force.
    if (link.kind != LinkKind::Pipe)
      k2 = c.hasSetting ? SettingFromFile(run, c.link, c.setting) : kMissing;
    if (link.kind == LinkKind::Pump && s1 == ControlStatus::Closed && s2 == ControlStatus::Open)
      ResetPumpFlow(run, c.link);
    // A level condition can hold for many steps; comparing first keeps a control that would alter
    // nothing from being recorded again each time.
    if (s1 != s2 || k1 != k2) {
      const Status before = run.state.status[k];
      run.state.status[k] = s2 == ControlStatus::Closed   ? Status::Closed
                            : s2 == ControlStatus::Active ? Status::Active
                                                          : Status::Open;
      run.state.setting[k] = k2;
      SetPcvLoss(run, c.link, k2);
      Record(run, c.link, before, "control at line " + std::to_string(c.line));
    }
  }
}

// EPANET's tanktimestep(): the time until a tank fills or drains, if shorter.
void TankTimeStep(const Run& run, long& step) {
  for (const TankGeometry& tank : run.tanks) {
    // Entries without area, which is how EPANET marks reservoirs, have no volume to fill or drain.
    // TankLevels skips them too, so their head is not moved by flow.
    if (tank.area == 0.0) continue;
    const std::size_t n = static_cast<std::size_t>(tank.node);
    const double h = run.state.head[n];
    const double q = run.state.nodeDemand[n];
    if (std::fabs(q) <= 1.e-6) continue;
    double v = 0;
    if (q > 0.0 && h < tank.maxHead)
      v = tank.maxVolume - run.volume[n];
    else if (q < 0.0 && h > tank.minHead)
      v = tank.minVolume - run.volume[n];
    else
      continue;
    // Volume and flow have the same sign in both cases, so the time is positive: 500 ft3 left
    // above the minimum and a flow of -0.25 ft3/s give -500 / -0.25 = 2000 s.
    const double xt = v / q;
    // Rejecting long times before rounding keeps a huge quotient, from a very small flow, out of
    // the conversion to long.
    if (std::fabs(xt) > static_cast<double>(step) + 1) continue;
    const long t = RoundToLong(xt);
    // A time that rounds to 0 is ignored, since a step of no length would stall the run.
    if (t > 0 && t < step) step = t;
  }
}

// EPANET's controltimestep(): the time until a simple control acts, if shorter.
void ControlTimeStep(const Run& run, long& step) {
  for (const SimpleControl& c : run.controls) {
    if (!c.enabled) continue;
    long t = 0;
    if (c.node != kNone) {
      const std::size_t n = static_cast<std::size_t>(c.node);
      const int ti = run.tankOfNode[n];
      if (ti < 0) continue;
      const TankGeometry& tank = run.tanks[static_cast<std::size_t>(ti)];
      const double h = run.state.head[n];
      const double q = run.state.nodeDemand[n];
      if (std::fabs(q) <= 1.e-6) continue;
      const double grade = tank.elevation + c.grade / run.units.length;
      // Only a tank moving towards the control's level can reach it; otherwise t stays 0 and the
      // control does not limit the step.
      if ((h < grade && c.kind == ControlKind::HighLevel && q > 0.0) ||
          (h > grade && c.kind == ControlKind::LowLevel && q < 0.0)) {
        const double v = TankVolume(tank, grade) - run.volume[n];
        t = RoundToLong(v / q);
      }
    }
    if (c.kind == ControlKind::Timer && c.time > run.state.time) t = c.time - run.state.time;
    if (c.kind == ControlKind::TimeOfDay) {
      const long t1 = (run.state.time + run.startClock) % kSecondsPerDay;
      const long t2 = c.time;
      // Wraps past midnight: at 23:00 (82800) a control for 01:00 (3600) is 86400 - 82800 + 3600 =
      // 7200 s away. A control due right now gives 0 and is passed over below.
      t = t2 >= t1 ? t2 - t1 : kSecondsPerDay - t1 + t2;
    }
    if (t > 0 && t < step) {
      const std::size_t k = static_cast<std::size_t>(c.link);
      const Link& link = run.net.links[k];
      const double target = c.hasSetting ? SettingFromFile(run, c.link, c.setting) : kMissing;
      const double now = run.state.setting[k];
      // The step is cut only for a control that would change the link's status or, for pumps and
      // valves, its setting. Others would cost an extra solve for nothing.
      if ((link.kind != LinkKind::Pipe && now != target) ||
          StatusClass(run.state.status[k]) != c.status)
        step = t;
    }
  }
}

// EPANET's tanklevels(): the tanks' volumes and heads after `dt` seconds.
void TankLevels(Run& run, long dt) {
  for (const TankGeometry& tank : run.tanks) {
    if (tank.area == 0.0) continue;
    const std::size_t n = static_cast<std::size_t>(tank.node);
    const double q = run.state.nodeDemand[n];
    if (std::fabs(q) <= 1.e-6) continue;
    double& v = run.volume[n];
    v += q * static_cast<double>(dt);
    // A tank within one second's inflow of full is set exactly full, which absorbs the rounding of
    // the step to whole seconds: with a maximum of 1000 ft3 and an inflow of 0.6, a volume of
    // 999.5 becomes 1000.
    if (v + q >= tank.maxVolume)
      v = tank.maxVolume;
    else if (v - q <= tank.minVolume)
      v = tank.minVolume;
    // The head follows from the limited volume, so it must be set last; the two would otherwise
    // disagree in the next level test.
    run.state.head[n] = TankHead(tank, v);
  }
}

// EPANET's takeactions(): the actions chosen by the rules; returns how many changed a link.
int TakeActions(Run& run, const std::vector<ChosenAction>& actions) {
  int changed = 0;
  // Actions are taken in the order given, each seeing the links as the earlier ones left them. An
  // action that asks for what is already in force is not counted, so it does not end the step in
  // RuleTimeStep.
  for (const ChosenAction& chosen : actions) {
    const RuleAction& a = chosen.action;
    const std::size_t k = static_cast<std::size_t>(a.link);
    const Status before = run.state.status[k];
    const double v = run.state.setting[k];
    bool flag = false;
    if (a.hasStatus && a.status == ControlStatus::Open && IsClosed(before)) {
      SetLinkStatus(run, a.link, true);
      flag = true;
    } else if (a.hasStatus && a.status == ControlStatus::Closed && !IsClosed(before)) {
      SetLinkStatus(run, a.link, false);
      flag = true;
    } else if (a.hasSetting) {
      const double x = SettingFromFile(run, a.link, a.setting);
      // The difference is taken in the state's units; the tolerance keeps conversion rounding from
      // counting as a change.
      if (std::fabs(x - v) > 1.e-3) {
        SetLinkSetting(run, a.link, x);
        flag = true;
      }
    }
    if (flag) {
      ++changed;
      Record(run, a.link, before, "rule " + run.rules[static_cast<std::size_t>(chosen.rule)].label);
    }
  }
  return changed;
}

// EPANET's ruletimestep(): steps through the interval at the rule time step, updating the tank
// levels, until a rule fires; returns the time step taken.
long RuleTimeStep(Run& run, long step) {
  const long now = run.state.time;
  const long end = now + step;
  long dt = run.ruleStep;
  // The first sub-step runs to the next multiple of the rule step, so rules are checked at regular
  // clock times: at 500 s with a rule step of 360 s it is 360 - 140 = 220 s, ending at 720 s.
  long dt1 = run.ruleStep - (now % run.ruleStep);
  dt = std::min(dt, step);
  dt1 = std::min(dt1, step);
  if (dt1 == 0) dt1 = dt;
  do {
    // The clock moves along with the tanks, so that the rules see the right time and Record stamps
    // an action with the second it was taken.
    run.state.time += dt1;
    TankLevels(run, dt1);
    // The window of times starts one second after the previous check, so neighbouring sub-steps do
    // not overlap: going from 500 to 720 covers 501 to 720.
    RuleContext context{run.net,        run.state, run.volume,     run.tanks,
                        run.tankOfNode, run.units, run.startClock, run.state.time - dt1 + 1,
                        run.state.time};
    if (TakeActions(run, CheckRules(run.rules, context)) > 0) break;
    // The last sub-step is cut to what remains of the interval; at its end this is 0 and the loop
    // stops.
    dt = std::min(dt, end - run.state.time);
    dt1 = dt;
  } while (dt > 0);
  const long taken = run.state.time - now;
  // The clock goes back because Simulate adds the returned step itself. The tanks stay where the
  // sub-steps left them.
  run.state.time = now;
  return taken;
}

// EPANET's timestep(): the next hydraulic step, with the tanks moved on to its end.
long TimeStep(Run& run, long nextReport) {
  // Each later test can only shorten the step, so it ends at the earliest of the events
  // considered.
  long step = run.hydraulicStep;
  const long n = (run.state.time + run.patternStart) / run.patternStep + 1;
  long t = n * run.patternStep - run.state.time;
  if (t > 0 && t < step) step = t;
  t = nextReport - run.state.time;
  if (t > 0 && t < step) step = t;
  TankTimeStep(run, step);
  ControlTimeStep(run, step);
  // One branch or the other moves the tanks. RuleTimeStep has already done so in its sub-steps,
  // and calling TankLevels as well would count the flow twice.
  if (!run.rules.empty())
    step = RuleTimeStep(run, step);
  else
    TankLevels(run, step);
  return step;
}

// The vectors grow together, so one index stands for the same report time in each.
void KeepReport(Run& run, const Solution& s) {
  run.result.times.push_back(run.state.time);
  run.result.head.push_back(s.head);
  run.result.pressure.push_back(s.pressure);
  run.result.demand.push_back(s.demand);
  run.result.flow.push_back(s.flow);
  run.result.status.push_back(s.status);
}

}  // namespace

// Checks just the overrides that were given, since an unset one falls back on the network's own
// times. The first fault found is reported, and why may be null.
bool SimulationOptions::IsValid(std::string* why) const {
  auto fail = [&](const char* text) {
    if (why) *why = text;
    return false;
  };
  if (duration && *duration < 0) return fail("the duration must not be negative");
  if (hydraulicStep && *hydraulicStep <= 0) return fail("the hydraulic time step must be positive");
  if (reportStep && *reportStep <= 0) return fail("the report time step must be positive");
  return solve.IsValid(why);
}

SimulationResult Simulate(const Network& net, const SimulationOptions& options,
                          SimulationSummary* summary) {
  // Stands in when the caller wants no summary, so the code below can write to sum without
  // testing.
  SimulationSummary local;
  SimulationSummary& sum = summary ? *summary : local;
  sum = {};
  Run run(net);
  std::string why;
  if (!options.IsValid(&why)) {
    sum.status = {.code = StatusCode::OptionRefused, .text = why};
    return {};
  }
  // Both parsers run before the list is tested, so a fault in the controls does not keep the rules
  // from being read.
  run.controls = ParseSimpleControls(net, sum.problems);
  run.rules = ParseRules(net, sum.problems);
  if (!sum.problems.empty()) {
    sum.status = {.code = StatusCode::NetworkFault,
                  .text = "the controls or rules of the network cannot be read"};
    sum.status.number = 200;
    return {};
  }
  run.tankOfNode.assign(net.nodes.size(), -1);
  for (std::size_t t = 0; t < run.tanks.size(); ++t)
    run.tankOfNode[static_cast<std::size_t>(run.tanks[t].node)] = static_cast<int>(t);
  const Times& times = net.times;
  run.duration = options.duration.value_or(times.duration);
  run.hydraulicStep = options.hydraulicStep.value_or(times.hydraulicStep);
  run.reportStep = options.reportStep.value_or(times.reportStep);
  run.reportStart = times.reportStart;
  // The pattern and rule steps are used as divisors, so a value of 0 or less is replaced by the
  // default.
  run.patternStep = times.patternStep > 0 ? times.patternStep : 3600;
  run.patternStart = times.patternStart;
  run.ruleStep = times.ruleStep > 0 ? times.ruleStep : 360;
  run.startClock = times.startClockTime % kSecondsPerDay;
  // EPANET's adjustments: the hydraulic step no longer than the pattern or report step, the
  // rule step no longer than the hydraulic step.
  run.hydraulicStep = std::min({run.hydraulicStep, run.patternStep, run.reportStep});
  // Must follow the line above, which may have shortened the hydraulic step.
  run.ruleStep = std::min(run.ruleStep, run.hydraulicStep);
  run.energy = PumpEnergyMeter(net);

  HydraulicSolver solver(net);
  SolveSummary start;
  if (!solver.StartRun(net, &run.state, &start)) {
    sum.termination = start.termination;
    sum.status = start.status;
    return {};
  }
  // Indexed by node like the heads; nodes without a tank stay at 0.
  run.volume.assign(net.nodes.size(), 0.0);
  for (const TankGeometry& tank : run.tanks)
    run.volume[static_cast<std::size_t>(tank.node)] = tank.initialVolume;
  long nextReport = run.reportStep;  // as EPANET starts its report clock
  sum.termination = Termination::Converged;
  for (;;) {
    ApplySpeedPatterns(run);
    ApplyControls(run);
    SolveSummary step;
    Solution s = solver.SolveStep(net, options.solve, &run.state, &step);
    ++sum.steps;
    // There is no usable solution to report or to move the tanks with, so the run stops; the
    // reports kept so far are still returned.
    if (step.termination == Termination::Singular ||
        step.termination == Termination::InvalidNetwork) {
      sum.termination = step.termination;
      sum.status = step.status;
      sum.failedTime = run.state.time;
      break;
    }
    const bool unbalanced = step.termination != Termination::Converged;
    if (unbalanced) {
      sum.unbalanced.push_back({run.state.time, step.iterations, step.relativeError});
      // Later unbalanced steps overwrite this, and a converged one does not reset it, so the
      // summary keeps the last failure to converge.
      sum.termination = step.termination;
    }
    if (run.state.time >= run.reportStart &&
        (run.state.time - run.reportStart) % run.reportStep == 0) {
      KeepReport(run, s);
      if (options.onReport) options.onReport(run.result);
    }
    // Measured before TimeStep, which moves the tank heads and may let rules switch pumps. The
    // hours are added afterwards, once the length of the step is known.
    run.energy.Measure(net, run.state);
    // An unbalanced step with UNBALANCED STOP ends the run there, as EPANET's Haltflag does.
    const bool halt = unbalanced && !net.options.unbalancedContinue;
    // Tested after the solve, so the end of the run is solved too: a duration of 7200 s in steps
    // of 3600 s gives three solves, at 0, 3600 and 7200.
    if (halt || run.state.time >= run.duration) {
      // A run of no duration counts its one solve as an hour of pumping, as EPANET does.
      if (run.duration == 0) run.energy.Add(net, run.state, 1.0, PatternPeriod(run, 0));
      if (halt) sum.failedTime = run.state.time;
      break;
    }
    // Taken before the clock advances, because the hours to be added belong to the period just
    // solved.
    const long period = PatternPeriod(run, run.state.time);
    const long dt = TimeStep(run, nextReport);
    run.energy.Add(net, run.state, static_cast<double>(dt) / 3600.0, period);
    run.state.time += dt;
    // TimeStep does not go past the next report, so moving on by one report step is enough.
    if (run.state.time >= nextReport) nextReport += run.reportStep;
  }
  run.energy.Finish(net, run.duration, run.result);
  // The result is a member of run, which a plain return would copy.
  return std::move(run.result);
}

}  // namespace vorta::hydraulics
