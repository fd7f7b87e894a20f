// The check of rule-based controls at a rule time step, as EPANET's checkrules(): every enabled
// rule's premises read from the run's state; the THEN actions of rules that hold and the ELSE
// actions of rules that do not, one action per link (a higher priority replaces a lower one,
// the first of equal priorities stays).
#pragma once

#include <vector>

#include "core/hydraulics/engine_units.h"
#include "core/hydraulics/run_state.h"
#include "core/hydraulics/tank_volumes.h"
#include "core/network/rules.h"

namespace vorta::hydraulics {

// What a premise reads of the run: the network, its state and tanks, and the interval of time
// being checked (rule checks look back over the rule time step for time premises).
struct RuleContext {
  const Network& net;
  const RunState& state;
  const std::vector<double>& volume;       // ft3 of water in each tank, by node
  const std::vector<TankGeometry>& tanks;  // in node order
  const std::vector<int>& tankOfNode;      // index into tanks, or -1
  const UnitFactors& units;
  long startClock = 0;                      // s after midnight at time 0
  long intervalStart = 0, intervalEnd = 0;  // s of run time
};

// One action chosen by the rule check: the rule that chose it and what it does.
struct ChosenAction {
  int rule = 0;
  RuleAction action;
};

// Input: the rules and the context. Output: the actions to take, one per link, in EPANET's
// order (the list is built by inserting at its head).
std::vector<ChosenAction> CheckRules(const std::vector<Rule>& rules, const RuleContext& context);

}  // namespace vorta::hydraulics
