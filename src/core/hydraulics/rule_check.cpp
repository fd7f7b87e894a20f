/*
 * Decides which rule actions are due at one check. CheckRules takes the enabled rules in order;
 * PremisesHold works through a rule's premises from left to right by CheckPremise, which sends
 * each one to the time, status or value test. AddActions then merges the THEN or ELSE actions into
 * one list keyed by link. Nothing here changes the run's state, so every rule is judged against
 * the same context and the caller is left to carry the actions out.
 */
#include "core/hydraulics/rule_check.h"

#include <cmath>

namespace vorta::hydraulics {

namespace {

constexpr long kSecondsPerDay = 86400;
constexpr double kTiny = 1.e-6;

}  // namespace

namespace {

// The four inequalities look at the end of the interval alone; Eq and Ne use the whole interval,
// since a check seldom falls on the exact second a rule names.
bool CheckTime(const RulePremise& p, const RuleContext& c) {
  long t1 = c.intervalStart, t2 = c.intervalEnd;
  if (p.variable == RuleVariable::ClockTime) {
    // Folds run time into a clock day: 90000 s with a start clock of 3600 s becomes 7200 s, or
    // 2:00.
    t1 = (t1 + c.startClock) % kSecondsPerDay;
    t2 = (t2 + c.startClock) % kSecondsPerDay;
  }
  const long x = static_cast<long>(p.value);
  switch (p.relation) {
    case RuleRelation::Lt: return t2 < x;
    case RuleRelation::Le: return t2 <= x;
    case RuleRelation::Gt: return t2 > x;
    case RuleRelation::Ge: return t2 >= x;
    case RuleRelation::Eq:
    case RuleRelation::Ne: {
      // After folding, t2 is below t1 when the interval spans midnight. From 84600 to 1800, x = 0
      // is within by x <= t2, while x = 43200 is not.
      const bool within = t2 < t1 ? (x >= t1 || x <= t2) : (x >= t1 && x <= t2);
      return p.relation == RuleRelation::Eq ? within : !within;
    }
  }
  return false;
}

bool CheckStatus(const RulePremise& p, const RuleContext& c) {
  const Status s = c.state.status[static_cast<std::size_t>(p.element)];
  // Whatever is neither closed nor Active counts as Open, so a premise sees three states only.
  const ControlStatus now = IsClosed(s)           ? ControlStatus::Closed
                            : s == Status::Active ? ControlStatus::Active
                                                  : ControlStatus::Open;
  if (p.relation == RuleRelation::Eq) return now == p.status;
  if (p.relation == RuleRelation::Ne) return now != p.status;
  return false;
}

bool CheckValue(const RulePremise& p, const RuleContext& c) {
  constexpr double tol = 1.e-3;
  const std::size_t i = static_cast<std::size_t>(p.element);
  const UnitFactors& u = c.units;
  double x = 0;
  switch (p.variable) {
    case RuleVariable::Demand:
      x = (p.object == RuleObject::System ? c.state.systemDemand : c.state.nodeDemand[i]) * u.flow;
      break;
    case RuleVariable::Head:
    case RuleVariable::Grade: x = c.state.head[i] * u.length; break;
    case RuleVariable::Pressure: {
      // Division by u.length brings the network's elevation to ft, the unit of the state's heads.
      const double el = c.net.nodes[i].elevation / u.length;
      x = (c.state.head[i] - el) * u.pressure;
      break;
    }
    case RuleVariable::Level: {
      const double el = c.net.nodes[i].elevation / u.length;
      x = (c.state.head[i] - el) * u.length;
      break;
    }
    // A magnitude, so a premise cannot tell the flow's direction.
    case RuleVariable::Flow: x = std::fabs(c.state.flow[i]) * u.flow; break;
    case RuleVariable::Setting: {
      const double s = c.state.setting[i];
      // With no setting in force the premise is false for every relation, Ne included.
      if (s == kMissing) return false;
      x = s;
      const Link& link = c.net.links[i];
      if (link.kind == LinkKind::Valve) {
        if (link.valveKind == ValveKind::PRV || link.valveKind == ValveKind::PSV ||
            link.valveKind == ValveKind::PBV)
          x = s * u.pressure;
        else if (link.valveKind == ValveKind::FCV)
          x = s * u.flow;
      }
      break;
    }
    case RuleVariable::FillTime:
    case RuleVariable::DrainTime: {
      const int t = c.tankOfNode[i];
      if (t < 0) return false;
      const TankGeometry& tank = c.tanks[static_cast<std::size_t>(t)];
      if (tank.area == 0.0) return false;
      const double q = c.state.nodeDemand[i];  // ft3/s into the tank
      if (p.variable == RuleVariable::FillTime) {
        if (q <= kTiny) return false;
        // Seconds at the present inflow: 1000 ft3 of room at 2 ft3/s gives 500.
        x = (tank.maxVolume - c.volume[i]) / q;
      } else {
        if (q >= -kTiny) return false;
        // Both terms are negative while draining, so the time is positive: (200 - 1000) / -2 = 400
        // s.
        x = (tank.minVolume - c.volume[i]) / q;
      }
      break;
    }
    default: return false;
  }
  switch (p.relation) {
    case RuleRelation::Eq: return std::fabs(x - p.value) <= tol;
    case RuleRelation::Ne: return std::fabs(x - p.value) >= tol;
    case RuleRelation::Lt: return x <= p.value + tol;
    case RuleRelation::Le: return x <= p.value - tol;
    case RuleRelation::Gt: return x >= p.value - tol;
    case RuleRelation::Ge: return x >= p.value + tol;
  }
  return false;
}

bool CheckPremise(const RulePremise& p, const RuleContext& c) {
  if (p.variable == RuleVariable::Time || p.variable == RuleVariable::ClockTime)
    return CheckTime(p, c);
  if (p.isStatus) return CheckStatus(p, c);
  return CheckValue(p, c);
}

// AND and OR have no precedence: "A or B and C" reads as (A or B) and C. A false result followed
// by an AND premise ends the rule at once, even if an OR comes later. A rule without premises
// holds.
bool PremisesHold(const Rule& rule, const RuleContext& c) {
  bool result = true;
  for (const RulePremise& p : rule.premises) {
    if (p.orWithPrevious) {
      if (!result) result = CheckPremise(p, c);
    } else {
      if (!result) return false;
      result = CheckPremise(p, c);
    }
  }
  return result;
}

void AddActions(const std::vector<Rule>& rules, int r, const std::vector<RuleAction>& actions,
                std::vector<ChosenAction>& list) {
  for (const RuleAction& a : actions) {
    bool onList = false;
    for (ChosenAction& chosen : list) {
      if (chosen.action.link != a.link) continue;
      // Strictly greater, so a later rule of equal priority leaves the earlier choice. A
      // replacement keeps its place in the list.
      if (rules[static_cast<std::size_t>(r)].priority >
          rules[static_cast<std::size_t>(chosen.rule)].priority)
        chosen = {r, a};
      onList = true;
      break;
    }
    // EPANET pushes each new action on the head of its list.
    if (!onList) list.insert(list.begin(), ChosenAction{r, a});
  }
}

}  // namespace

std::vector<ChosenAction> CheckRules(const std::vector<Rule>& rules, const RuleContext& context) {
  std::vector<ChosenAction> list;
  for (std::size_t r = 0; r < rules.size(); ++r) {
    const Rule& rule = rules[r];
    if (!rule.enabled) continue;
    if (PremisesHold(rule, context))
      AddActions(rules, static_cast<int>(r), rule.thenActions, list);
    else if (!rule.elseActions.empty())
      AddActions(rules, static_cast<int>(r), rule.elseActions, list);
  }
  return list;
}

}  // namespace vorta::hydraulics
