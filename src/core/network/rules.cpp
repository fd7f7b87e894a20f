/*
 * Turns the kept text lines of the network's rules into Rule records. Each line is split into
 * tokens, and its first keyword together with the clause reached so far decides whether it opens a
 * rule, adds a premise or action, or is out of place. Premises and actions look up their nodes and
 * links by name, so the network's elements must be in place before the rules are parsed. An error
 * adds one problem, drops the whole rule and skips its remaining lines; parsing goes on at the
 * next RULE.
 */
#include "core/network/rules.h"

#include <charconv>
#include <cmath>

#include "core/network/inp_values.h"

namespace vorta {

namespace {

// Takes off the quotes only as a pair; a single quote character or one at just one end stays part
// of the name.
std::string Unquoted(std::string_view token) {
  if (token.size() >= 2 && token.front() == '"' && token.back() == '"')
    token = token.substr(1, token.size() - 2);
  return std::string(token);
}

// Index of the first keyword that begins the text, or -1 (EPANET's findmatch()).
template <std::size_t N>
int FindKeyword(std::string_view text, const std::string_view (&keywords)[N]) {
  for (std::size_t i = 0; i < N; ++i)
    if (KeywordMatches(text, keywords[i])) return static_cast<int>(i);
  return -1;
}

// In EPANET's order: "<=" and ">=" before "<" and ">".
constexpr std::string_view kRelations[] = {"=", "<>", "<=",  ">=",    "<",
                                           ">", "IS", "NOT", "BELOW", "ABOVE"};
// Runs parallel to kRelations, so both must change together: "BELOW" at index 8 gives Lt, as "<"
// at index 4 does.
constexpr RuleRelation kRelationOf[] = {
    RuleRelation::Eq, RuleRelation::Ne, RuleRelation::Le, RuleRelation::Ge, RuleRelation::Lt,
    RuleRelation::Gt, RuleRelation::Eq, RuleRelation::Ne, RuleRelation::Lt, RuleRelation::Gt};
// The index is cast straight to RuleVariable, and ParsePremise tests it as a number, so the order
// here must agree with both: 0 is DEMAND, 4 PRESSURE, 5 FLOW, 9 TIME and 12 DRAINTIME.
constexpr std::string_view kVariables[] = {"DEMAND",    "HEAD",     "GRADE",    "LEVEL", "PRESSURE",
                                           "FLOW",      "STATUS",   "SETTING",  "POWER", "TIME",
                                           "CLOCKTIME", "FILLTIME", "DRAINTIME"};
// ParsePremise relies on these positions: 0 to 2 and 6 name nodes, 8 is the system and the rest
// name links.
constexpr std::string_view kObjects[] = {"JUNC",  "RESERV", "TANK", "PIPE",  "PUMP",
                                         "VALVE", "NODE",   "LINK", "SYSTEM"};
constexpr std::string_view kStatusWords[] = {"OPEN", "CLOSED", "ACTIVE"};
constexpr ControlStatus kStatusOf[] = {ControlStatus::Open, ControlStatus::Closed,
                                       ControlStatus::Active};

// The clause last accepted in the current rule. Error means that lines are skipped until the next
// RULE.
enum class Clause { None, Rule, If, Then, Else, Priority, Error };

// Parses IF/AND/OR premises; returns an EPANET error number or 0.
int ParsePremise(const Network& net, const std::vector<std::string_view>& tok, bool orPrevious,
                 RulePremise& p) {
  const std::size_t n = tok.size();
  // "IF SYSTEM DEMAND > 100" has five tokens. "IF TANK T1 LEVEL BELOW 5" has six, as has a system
  // time followed by AM or PM.
  if (n != 5 && n != 6) return 201;
  p.orWithPrevious = orPrevious;
  const int object = FindKeyword(tok[1], kObjects);
  int variable = -1;
  if (object == 8) {
    p.object = RuleObject::System;
    variable = FindKeyword(tok[2], kVariables);
    // The system has only DEMAND, TIME and CLOCKTIME.
    if (variable != 0 && variable != 9 && variable != 10) return 201;
  } else {
    variable = FindKeyword(tok[3], kVariables);
    if (variable < 0) return 201;
    if (object < 0) return 201;
    // The object word only chooses between nodes and links; the kind of the element found is not
    // compared with it.
    const bool isNode = object <= 2 || object == 6;
    if (isNode) {
      p.object = RuleObject::NetworkNode;
      p.element = FindNode(net, Unquoted(tok[2]));
      if (p.element == kNone) return 203;
      // Nodes take DEMAND to PRESSURE, and FILLTIME and DRAINTIME unless they are junctions. Links
      // take FLOW, STATUS and SETTING. POWER is in the table but passes none of these tests.
      if (variable > 4 && variable != 11 && variable != 12) return 201;
      if ((variable == 11 || variable == 12) &&
          net.nodes[static_cast<std::size_t>(p.element)].kind == NodeKind::Junction)
        return 201;
    } else {
      p.object = RuleObject::Link;
      p.element = FindLink(net, Unquoted(tok[2]));
      if (p.element == kNone) return 204;
      if (variable != 5 && variable != 6 && variable != 7) return 201;
    }
  }
  p.variable = static_cast<RuleVariable>(variable);
  // A system premise has no element name, so its relation stands one token earlier.
  const std::size_t m = p.object == RuleObject::System ? 3 : 4;
  const int relation = FindKeyword(tok[m], kRelations);
  if (relation < 0) return 201;
  p.relation = kRelationOf[relation];
  // Only system premises can have these variables, so the value is token 4 and a sixth token is
  // handed on as its suffix. Times are stored in seconds: 2.5 hours become 9000.
  if (p.variable == RuleVariable::Time || p.variable == RuleVariable::ClockTime) {
    const double hours = n == 6 ? InpHours(tok[4], tok[5]) : InpHours(tok[4], std::string_view());
    if (hours < 0.0) return 202;
    p.value = hours * 3600.0;
  } else if (int s = FindKeyword(tok[n - 1], kStatusWords); s >= 0) {
    p.isStatus = true;
    p.status = kStatusOf[s];
  } else {
    // Fill and drain times are also typed in hours and kept in seconds.
    if (!InpNumberOf(tok[n - 1], p.value)) return 202;
    if (p.variable == RuleVariable::FillTime || p.variable == RuleVariable::DrainTime)
      p.value *= 3600.0;
  }
  return 0;
}

// Parses THEN/ELSE/AND actions; returns an EPANET error number or 0.
int ParseAction(const Network& net, const std::vector<std::string_view>& tok, RuleAction& a) {
  // The form is "THEN PUMP P1 STATUS IS OPEN". Only the name in token 2 and the value in token 5
  // are read.
  if (tok.size() != 6) return 201;
  a.link = FindLink(net, Unquoted(tok[2]));
  if (a.link == kNone) return 204;
  const Link& link = net.links[static_cast<std::size_t>(a.link)];
  if (link.kind == LinkKind::Pipe && link.checkValve) return 207;
  if (int s = FindKeyword(tok[5], kStatusWords); s >= 0) {
    a.hasStatus = true;
    a.status = kStatusOf[s];
  } else {
    if (!InpNumberOf(tok[5], a.setting) || a.setting < 0.0) return 202;
    a.hasSetting = true;
  }
  // A GPV can be opened or closed by a status word but takes no number.
  if (a.hasSetting && link.kind == LinkKind::Valve && link.valveKind == ValveKind::GPV) return 202;
  // A pipe has no setting to change, so a number becomes a status: 0 closes it and a value above 0
  // opens it. Clearing hasSetting leaves the status as the only action.
  if (a.hasSetting && link.kind == LinkKind::Pipe) {
    a.hasStatus = true;
    a.status = a.setting == 0.0 ? ControlStatus::Closed : ControlStatus::Open;
    a.hasSetting = false;
  }
  return 0;
}

const char* ProblemText(int code) {
  switch (code) {
    case 201: return "syntax error";
    case 202: return "illegal number";
    case 203: return "undefined node";
    case 204: return "undefined link";
    case 207: return "a check valve or GPV cannot be controlled so";
    case 221: return "misplaced clause in rule";
    default: return "invalid rule";
  }
}

}  // namespace

std::vector<Rule> ParseRules(const Network& net, std::vector<ControlProblem>& problems) {
  std::vector<Rule> rules;
  Clause clause = Clause::None;
  bool ruleFailed = false;
  // Ends the rule in progress and removes it if it failed. It must run before a new rule is
  // pushed, since it always looks at the last one, and once more after the loop for the final
  // rule.
  auto finish = [&] {
    if (!rules.empty() && ruleFailed) rules.pop_back();
    ruleFailed = false;
  };
  for (const KeptLine& kept : net.rules) {
    std::vector<std::string_view> tok = ControlTokens(kept.text);
    if (tok.empty()) continue;
    const bool startsRule = KeywordMatches(tok[0], "RULE");
    // Keeps one faulty line from causing a string of further messages about the same rule.
    if (clause == Clause::Error && !startsRule) continue;
    int err = 0;
    if (startsRule) {
      finish();
      if (tok.size() != 2) {
        err = 201;
        rules.push_back({});
      } else {
        Rule r;
        r.label = Unquoted(tok[1]);
        r.line = kept.line;
        rules.push_back(std::move(r));
        clause = Clause::Rule;
      }
    } else if (rules.empty()) {
      err = 221;
      rules.push_back({});
    } else {
      Rule& r = rules.back();
      if (KeywordMatches(tok[0], "IF")) {
        if (clause != Clause::Rule) {
          err = 221;
        } else {
          clause = Clause::If;
          RulePremise p;
          err = ParsePremise(net, tok, false, p);
          if (!err) r.premises.push_back(p);
        }
      } else if (KeywordMatches(tok[0], "AND")) {
        // AND continues whatever clause is open: a premise after IF, an action after THEN or ELSE.
        // Nothing can be continued after PRIORITY.
        if (clause == Clause::If) {
          RulePremise p;
          err = ParsePremise(net, tok, false, p);
          if (!err) r.premises.push_back(p);
        } else if (clause == Clause::Then || clause == Clause::Else) {
          RuleAction a;
          err = ParseAction(net, tok, a);
          if (!err) (clause == Clause::Then ? r.thenActions : r.elseActions).push_back(a);
        } else {
          err = 221;
        }
      } else if (KeywordMatches(tok[0], "OR")) {
        if (clause != Clause::If) {
          err = 221;
        } else {
          RulePremise p;
          err = ParsePremise(net, tok, true, p);
          if (!err) r.premises.push_back(p);
        }
      } else if (KeywordMatches(tok[0], "THEN")) {
        if (clause != Clause::If) {
          err = 221;
        } else {
          clause = Clause::Then;
          RuleAction a;
          err = ParseAction(net, tok, a);
          if (!err) r.thenActions.push_back(a);
        }
      } else if (KeywordMatches(tok[0], "ELSE")) {
        // ELSE must follow the THEN actions, so a second ELSE in the same rule is misplaced.
        if (clause != Clause::Then) {
          err = 221;
        } else {
          clause = Clause::Else;
          RuleAction a;
          err = ParseAction(net, tok, a);
          if (!err) r.elseActions.push_back(a);
        }
      } else if (KeywordMatches(tok[0], "PRIORITY")) {
        if (clause != Clause::Then && clause != Clause::Else) {
          err = 221;
        } else {
          clause = Clause::Priority;
          if (tok.size() < 2 || !InpNumberOf(tok[1], r.priority)) err = 202;
        }
      } else if (KeywordMatches(tok[0], "DISABLED")) {
        // Leaves the clause unchanged, so further actions may still follow this line.
        if (clause != Clause::Then && clause != Clause::Else && clause != Clause::Priority)
          err = 221;
        else
          r.enabled = false;
      } else {
        err = 201;
      }
    }
    if (err) {
      const std::string label = rules.empty() ? std::string() : rules.back().label;
      problems.push_back(
          {kept.line, err,
           std::string(ProblemText(err)) + (label.empty() ? std::string() : " in rule " + label)});
      clause = Clause::Error;
      ruleFailed = true;
    }
  }
  finish();
  return rules;
}

}  // namespace vorta
