// Rule-based controls ([RULES]): IF premises (AND/OR), THEN actions, ELSE actions, PRIORITY,
// parsed from the network's kept lines as EPANET parses them. The extended-period run checks
// them (core/hydraulics/rule_check.h).
//
//   RULE id
//   IF   TANK 1 LEVEL ABOVE 19.1
//   AND  SYSTEM CLOCKTIME >= 8 AM
//   THEN PUMP 335 STATUS IS CLOSED
//   ELSE PUMP 335 STATUS IS OPEN
//   PRIORITY 1
#pragma once

#include <string>
#include <vector>

#include "core/network/controls.h"
#include "core/network/network.h"

namespace vorta {

enum class RuleVariable {
  Demand,
  Head,
  Grade,
  Level,
  Pressure,
  Flow,
  Status,
  Setting,
  Power,
  Time,
  ClockTime,
  FillTime,
  DrainTime
};
enum class RuleRelation { Eq, Ne, Le, Ge, Lt, Gt };
enum class RuleObject { NetworkNode, Link, System };

struct RulePremise {
  bool orWithPrevious = false;  // OR (else AND / IF)
  RuleObject object = RuleObject::System;
  ElementId element = kNone;
  RuleVariable variable = RuleVariable::Time;
  RuleRelation relation = RuleRelation::Eq;
  bool isStatus = false;  // compares a status (OPEN/CLOSED/ACTIVE), not a number
  ControlStatus status = ControlStatus::Open;
  double value = 0;  // file units; s for times
};

struct RuleAction {
  ElementId link = kNone;
  bool hasStatus = false;
  ControlStatus status = ControlStatus::Open;
  bool hasSetting = false;
  double setting = 0;  // file units
};

struct Rule {
  std::string label;
  long line = 0;
  std::vector<RulePremise> premises;
  std::vector<RuleAction> thenActions, elseActions;
  double priority = 0;
  bool enabled = true;
};

// Input: the network (its [RULES] lines in net.rules). Output: the rules, and every problem in
// `problems` (a rule with a problem is left out, as EPANET leaves it).
std::vector<Rule> ParseRules(const Network& net, std::vector<ControlProblem>& problems);

}  // namespace vorta
