// Simple controls and rule-based controls as EPANET reads them: the forms of each, and every
// faulty line reported with its line and EPANET's error number.
#include "core/network/controls.h"

#include <gtest/gtest.h>

#include "core/network/inp_values.h"
#include "core/network/rules.h"

namespace vorta {
namespace {

// A tank T1, junction J1, pipe P1, check-valve pipe CV1, pump PU1 and PRV V1.
Network SmallNetwork() {
  // J1 goes in first and T1 second, so their ids are 0 and 1. The tests compare against these ids,
  // so adding a node ahead of them would break those checks.
  Network net;
  NetworkNode j;
  j.name = "J1";
  net.nodes.push_back(j);
  NetworkNode t;
  t.name = "T1";
  t.kind = NodeKind::Tank;
  net.nodes.push_back(t);
  // Every link runs from J1 to T1. The returned pointer is good only until the next push_back,
  // which may move the links, so it is used at once to set checkValve on CV1.
  auto link = [&](const char* name, LinkKind kind) {
    Link l;
    l.name = name;
    l.kind = kind;
    l.from = 0;
    l.to = 1;
    net.links.push_back(l);
    return &net.links.back();
  };
  link("P1", LinkKind::Pipe);
  link("CV1", LinkKind::Pipe)->checkValve = true;
  link("PU1", LinkKind::Pump);
  link("V1", LinkKind::Valve);
  // Called last so that the indexing covers every node and link; the parsers are then given names
  // such as PU1 to find.
  IndexNames(net);
  return net;
}

// Results are decimal hours: 6:00:36 is 6 + 36/3600 = 6.01. An empty part is skipped rather than
// counted as zero, so 1::30 is one hour and thirty minutes, 1.5, and not one hour and thirty
// seconds.
TEST(InpHours, EveryFormOfATime) {
  struct Case {
    const char* time;
    const char* units;
    double hours;
  } cases[] = {{"5", "", 5},
               {"13:30", "", 13.5},
               {"6:00:36", "", 6.01},
               {"30", "min", 0.5},
               {"7200", "SECONDS", 2},
               {"2", "days", 48},
               {"1:30", "PM", 13.5},
               {"12", "AM", 0},
               {"12:15", "pm", 12.25},
               // EPANET reads a fourth part and drops it, and reads nothing after it.
               {"0:00:00:00", "", 0},
               {"1:30:00:77", "", 1.5},
               {"1:30:00:5:x", "", 1.5},
               {"1::30", "", 1.5}};
  for (const Case& c : cases) {
    EXPECT_NEAR(InpHours(c.time, c.units), c.hours, 1e-12) << c.time << " " << c.units;
  }
  // -1 marks a time that cannot be read. A fourth part is dropped but must still be a number, so
  // 1:2:3:x fails, while the x in fifth place in the table above does no harm.
  for (const char* bad : {"x", "1:2:3:x", "1:x"}) EXPECT_EQ(InpHours(bad, ""), -1.0) << bad;
  // With AM or PM the hour must fit a 12-hour clock.
  EXPECT_EQ(InpHours("13", "PM"), -1.0);
  EXPECT_EQ(InpHours("5", "WEEKS"), -1.0);
}

TEST(SimpleControls, EveryFormAndTheSettingsItImplies) {
  Network net = SmallNetwork();
  // The number beside each text is its line in the input, which the parsed control carries along.
  // The second entry also checks that keywords may be in lower case and that text after a
  // semicolon is ignored.
  net.controls = {{10, "LINK PU1 OPEN IF NODE T1 BELOW 5"},
                  {11, "link PU1 closed if node T1 above 19.5 ; comment"},
                  {12, "LINK P1 CLOSED AT TIME 4:30"},
                  {13, "LINK V1 55 AT CLOCKTIME 1:15 PM"},
                  {14, "LINK PU1 0.8 AT TIME 90 MIN DISABLED"}};
  std::vector<ControlProblem> problems;
  std::vector<SimpleControl> c = ParseSimpleControls(net, problems);
  // A problem here fails the test with its text but does not stop it; the size check below does,
  // before any element is indexed.
  for (const ControlProblem& p : problems) ADD_FAILURE() << p.line << ": " << p.text;
  ASSERT_EQ(c.size(), 5u);
  EXPECT_EQ(c[0].kind, ControlKind::LowLevel);
  EXPECT_EQ(c[0].node, 1);
  EXPECT_EQ(c[0].grade, 5);
  EXPECT_TRUE(c[0].hasSetting);  // a pump opened runs at speed 1
  EXPECT_EQ(c[0].setting, 1.0);
  EXPECT_EQ(c[1].kind, ControlKind::HighLevel);
  EXPECT_EQ(c[1].status, ControlStatus::Closed);
  EXPECT_EQ(c[1].setting, 0.0);
  EXPECT_EQ(c[2].kind, ControlKind::Timer);
  // Times are kept in whole seconds: 4:30 is 4 x 3600 + 30 x 60 = 16200.
  EXPECT_EQ(c[2].time, 16200);
  // Opening or closing a pipe implies no setting, unlike a pump, where it also gives speed 1 or 0.
  EXPECT_FALSE(c[2].hasSetting);
  EXPECT_EQ(c[3].kind, ControlKind::TimeOfDay);
  EXPECT_EQ(c[3].time, 13 * 3600 + 900);
  EXPECT_EQ(c[3].status, ControlStatus::Active);  // a valve given a setting controls to it
  EXPECT_EQ(c[3].setting, 55);
  EXPECT_EQ(c[4].time, 5400);
  EXPECT_EQ(c[4].status, ControlStatus::Open);  // a pump given a speed runs
  // A disabled control stays in the list with its values parsed; only the flag tells it apart.
  EXPECT_FALSE(c[4].enabled);
  EXPECT_EQ(c[4].line, 14);
}

TEST(SimpleControls, EveryFaultyLineWithItsNumber) {
  Network net = SmallNetwork();
  // Each line but the last has one fault. The last is valid, since a valve may be opened without a
  // setting, and shows that parsing goes on after eight refused lines.
  net.controls = {{3, "LINK P9 OPEN AT TIME 1"},
                  {4, "LINK CV1 OPEN AT TIME 1"},
                  {5, "LINK P1 OPEN IF NODE X BELOW 5"},
                  {6, "LINK P1 OPEN IF NODE T1 UNDER 5"},
                  {7, "LINK P1 OPEN AT TIME"},
                  {8, "LINK PU1 -1 AT TIME 2"},
                  {9, "LINK P1 OPEN IF NODE T1 BELOW high"},
                  {10, "LINK P1 OPEN AT TIME 1:xx"},
                  {11, "LINK V1 OPEN AT TIME 2"}};
  std::vector<ControlProblem> problems;
  std::vector<SimpleControl> c = ParseSimpleControls(net, problems);
  ASSERT_EQ(c.size(), 1u);
  EXPECT_EQ(c[0].line, 11);
  std::vector<std::pair<long, int>> got;
  // Only line and code are compared, not the wording. The vectors must match in order too, so
  // problems have to come out in the order of the input lines.
  for (const ControlProblem& p : problems) got.push_back({p.line, p.code});
  std::vector<std::pair<long, int>> want = {{3, 204}, {4, 207}, {5, 203}, {6, 213},
                                            {7, 201}, {8, 211}, {9, 202}, {10, 213}};
  EXPECT_EQ(got, want);
}

TEST(Rules, PremisesActionsPriorityAndElse) {
  Network net = SmallNetwork();
  // The first rule mixes OR and AND premises, two THEN actions and an ELSE; the second leaves out
  // ELSE and PRIORITY, which are optional.
  net.rules = {{20, "RULE 1"},
               {21, "IF TANK T1 LEVEL ABOVE 19.1"},
               {22, "OR SYSTEM CLOCKTIME >= 8 PM"},
               {23, "AND LINK PU1 STATUS IS OPEN"},
               {24, "THEN PUMP PU1 STATUS IS CLOSED"},
               {25, "AND PIPE P1 SETTING IS 0"},
               {26, "ELSE VALVE V1 SETTING IS 40"},
               {27, "PRIORITY 3"},
               {28, "RULE 2"},
               {29, "IF TANK T1 FILLTIME < 2"},
               {30, "THEN LINK PU1 STATUS IS OPEN"}};
  std::vector<ControlProblem> problems;
  std::vector<Rule> rules = ParseRules(net, problems);
  EXPECT_TRUE(problems.empty());
  ASSERT_EQ(rules.size(), 2u);
  const Rule& r = rules[0];
  EXPECT_EQ(r.label, "1");
  ASSERT_EQ(r.premises.size(), 3u);
  EXPECT_EQ(r.premises[0].variable, RuleVariable::Level);
  // The word ABOVE gives the same relation as the sign >.
  EXPECT_EQ(r.premises[0].relation, RuleRelation::Gt);
  EXPECT_EQ(r.premises[0].value, 19.1);
  EXPECT_TRUE(r.premises[1].orWithPrevious);
  EXPECT_EQ(r.premises[1].object, RuleObject::System);
  // 8 PM becomes seconds after midnight, 20 x 3600 = 72000.
  EXPECT_EQ(r.premises[1].value, 20 * 3600);
  EXPECT_TRUE(r.premises[2].isStatus);
  ASSERT_EQ(r.thenActions.size(), 2u);
  EXPECT_TRUE(r.thenActions[1].hasStatus);  // a pipe "setting" of 0 closes it
  EXPECT_EQ(r.thenActions[1].status, ControlStatus::Closed);
  ASSERT_EQ(r.elseActions.size(), 1u);
  EXPECT_EQ(r.elseActions[0].setting, 40);
  EXPECT_EQ(r.priority, 3);
  EXPECT_EQ(rules[1].premises[0].value, 7200);  // fill time in hours, kept in seconds
}

TEST(Rules, EveryFaultyRuleWithItsLineAndTheRestKept) {
  Network net = SmallNetwork();
  // A names an unknown node, B has no premise before THEN, C acts on a check-valve pipe, and E
  // asks a junction for a fill time. Only D is sound, and it stands between faulty rules, so the
  // parser must pick up again at the next RULE.
  net.rules = {{1, "RULE A"},
               {2, "IF NODE NOPE HEAD > 3"},
               {3, "THEN LINK P1 STATUS IS OPEN"},
               {4, "RULE B"},
               {5, "THEN LINK P1 STATUS IS OPEN"},
               {6, "RULE C"},
               {7, "IF LINK P1 FLOW > 3"},
               {8, "THEN LINK CV1 STATUS IS OPEN"},
               {9, "RULE D"},
               {10, "IF SYSTEM TIME = 5"},
               {11, "THEN LINK P1 STATUS IS OPEN"},
               {12, "RULE E"},
               {13, "IF JUNCTION J1 FILLTIME > 1"}};
  std::vector<ControlProblem> problems;
  std::vector<Rule> rules = ParseRules(net, problems);
  ASSERT_EQ(rules.size(), 1u);
  EXPECT_EQ(rules[0].label, "D");
  std::vector<std::pair<long, int>> got;
  for (const ControlProblem& p : problems) got.push_back({p.line, p.code});
  std::vector<std::pair<long, int>> want = {{2, 203}, {5, 221}, {8, 207}, {13, 201}};
  EXPECT_EQ(got, want);
}

}  // namespace
}  // namespace vorta
