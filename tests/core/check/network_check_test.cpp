// The review of EPANET networks on networks built in code: each code from the one fault that
// gives it, every culprit named once, and the solution's review from solutions made by hand.
#include "core/check/network_check.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "support/small_networks.h"

namespace vorta {
namespace {

using namespace testing_networks;

// One fault applied to the sound LineNetwork, and what the first finding must then say. An item or
// node of nullptr is itself checked: the finding must have hasItem or hasNode false.
struct DataCase {
  const char* code;
  Severity severity;
  // Edits the network in place. The test runs it on a fresh LineNetwork, so a fault can't leak
  // into the next case.
  std::function<void(Network&)> fault;
  const char* item;  // of the first finding, nullptr where it names none
  const char* node;
  // The total number of findings, since no other code may appear beside this one: the disconnected
  // pair J8 and J9 gives 2, one for each node.
  int count;
};

// GoogleTest finds this by argument-dependent lookup and prints the code for a failing case
// instead of the raw bytes of the struct.
void PrintTo(const DataCase& c, std::ostream* os) { *os << c.code; }

const Severity E = Severity::Error, W = Severity::Warning, N = Severity::Note;

// The codes must stay unique in this table, because the test names are made from the code alone.
const DataCase kDataCases[] = {
    {"unlinked-junction", E, [](Network& n) { Junction(n, "J9", 100); }, nullptr, "J9", 1},
    {"same-node", E, [](Network& n) { Pipe(n, "P9", "J2", "J2"); }, "P9", "J2", 1},
    {"disconnected", E,
     [](Network& n) {
       // J8 and J9 are joined to each other but to nothing else, so they count as disconnected and
       // not as unlinked junctions.
       Junction(n, "J8", 90);
       Junction(n, "J9", 90);
       Pipe(n, "P8", "J8", "J9");
     },
     nullptr, "J8", 2},
    {"closed-off", W,
     [](Network& n) {
       Junction(n, "J3", 90);
       // J3 does have a pipe, only a closed one, which is why this is a warning about a closed-off
       // node and not the error for a disconnected one. The status is set through the link that
       // Pipe returns.
       Pipe(n, "P3", "J2", "J3").status = LinkStatus::Closed;
     },
     nullptr, "J3", 1},
    {"implausible-diameter", W, [](Network& n) { n.links[1].diameter = 0.05; }, "P2", nullptr, 1},
    {"zero-length", E, [](Network& n) { n.links[0].length = 0; }, "P1", nullptr, 1},
    {"roughness-out-of-range", W, [](Network& n) { n.links[1].roughness = 1000; }, "P2", nullptr,
     1},
    {"pump-curve-rises", E,
     [](Network& n) {
       Junction(n, "J3", 100);
       // The head goes 100, 120, 80 at flows 0, 100, 200: the rise over the first step is the
       // fault, although the curve falls afterwards.
       Pump(n, "PU1", "J2", "J3", AddCurve(n, "C1", {0, 100, 200}, {100, 120, 80}));
     },
     "PU1", nullptr, 1},
    {"bad-valve-setting", E,
     [](Network& n) {
       Junction(n, "J3", 100);
       Valve(n, "V1", "J2", "J3", ValveKind::PRV, -5);
     },
     "V1", nullptr, 1},
    {"missing-curve", E,
     [](Network& n) {
       Junction(n, "J3", 100);
       // kNone stands where the curve from AddCurve would go, so the pump has no curve at all.
       Pump(n, "PU1", "J2", "J3", kNone);
     },
     "PU1", nullptr, 1},
    {"missing-pattern", W, [](Network& n) { n.options.defaultPattern = "DAY"; }, nullptr, nullptr,
     1},
    {"unused-pattern", N,
     [](Network& n) {
       // The pattern goes straight into the vector without a helper, so IndexNames is called by
       // hand afterwards. Nothing refers to DAY here, the reverse of the missing-pattern case,
       // where the default names a DAY that does not exist.
       n.patterns.push_back({.name = "DAY", .multipliers = {1, 2}, .comment = {}});
       IndexNames(n);
     },
     "DAY", nullptr, 1},
    {"unused-curve", N, [](Network& n) { AddCurve(n, "C9", {100}, {50}); }, "C9", nullptr, 1},
    {"duplicate-coordinates", W,
     [](Network& n) {
       for (int i = 0; i < 3; ++i) {
         n.nodes[i].hasCoordinates = true;
         // Nodes 0 and 1 both get (1.5, 7) and node 2 gets (5, 7). Sharing only y is no duplicate,
         // and the one finding names the second node of the pair, J2.
         n.nodes[i].x = i == 2 ? 5 : 1.5;
         n.nodes[i].y = 7;
       }
     },
     nullptr, "J2", 1},
};

class NetworkFindingCode : public testing::TestWithParam<DataCase> {};

TEST_P(NetworkFindingCode, ItsFaultGivesItAndNothingElse) {
  const DataCase& c = GetParam();
  Network net = LineNetwork();
  c.fault(net);
  // The copy is taken after the fault, so the comparison below sees only what the review itself
  // might change.
  const Network before = net;
  const std::vector<Finding> findings = CheckNetworkData(net);
  EXPECT_EQ(net, before) << "the review changed the network";
  ASSERT_FALSE(findings.empty());
  // Every finding must carry the case's code, so a fault that also sets off another code fails
  // here.
  for (const Finding& f : findings) EXPECT_EQ(f.code, c.code) << f.text;
  EXPECT_EQ(static_cast<int>(findings.size()), c.count);
  const Finding& first = findings.front();
  EXPECT_EQ(first.severity, c.severity);
  EXPECT_EQ(first.hasItem, c.item != nullptr);
  if (c.item) { EXPECT_EQ(first.item, c.item); }
  EXPECT_EQ(first.hasNode, c.node != nullptr);
  if (c.node) { EXPECT_EQ(first.node, c.node); }
  // The text has the form "what is wrong; what to do", so the separator stands for the advice
  // being there.
  EXPECT_NE(first.text.find("; "), std::string::npos) << "says what to do: " << first.text;
}

INSTANTIATE_TEST_SUITE_P(Codes, NetworkFindingCode, testing::ValuesIn(kDataCases),
                         [](const testing::TestParamInfo<DataCase>& tested) {
                           std::string name = tested.param.code;
                           // Parameterised test names may hold only letters, digits and
                           // underscores, so the hyphens of the codes are replaced.
                           for (char& ch : name)
                             if (ch == '-') ch = '_';
                           return name;
                         });

// The baseline for the table above: since LineNetwork gives no finding, whatever a case reports
// comes from its fault.
TEST(NetworkCheck, ASoundNetworkHasNoFinding) {
  EXPECT_TRUE(CheckNetworkData(LineNetwork()).empty());
}

TEST(NetworkCheck, EveryCulpritIsNamedOnceInOrderOfSeverity) {
  Network net = LineNetwork();
  // Extends the line from J2 to J59 with pipes P3 to P59. The odd-numbered ones get a diameter of
  // 0.01 and the even ones 8.
  for (int i = 3; i < 60; ++i) {
    Junction(net, "J" + std::to_string(i), 100);
    Pipe(net, "P" + std::to_string(i), "J" + std::to_string(i - 1), "J" + std::to_string(i), 1000,
         i % 2 ? 0.01 : 8);
  }
  Junction(net, "LONE", 10);
  const std::vector<Finding> findings = CheckNetworkData(net);
  std::set<std::string> diameters;
  for (const Finding& f : findings)
    if (f.code == "implausible-diameter") {
      // insert reports false in second when the name is already in the set, which catches a pipe
      // named twice.
      EXPECT_TRUE(diameters.insert(f.item).second) << f.item;
    }
  // The odd numbers from 3 to 59 are (59 - 3) / 2 + 1 = 29, so the review must not cut a long list
  // of culprits short.
  EXPECT_EQ(diameters.size(), 29u);
  // LONE was added last and its error still comes first, ahead of the 29 warnings. The loop below
  // relies on the Severity values rising from Error to Note.
  ASSERT_EQ(findings.front().code, "unlinked-junction");
  for (std::size_t i = 1; i < findings.size(); ++i)
    EXPECT_LE(static_cast<int>(findings[i - 1].severity), static_cast<int>(findings[i].severity));
}

TEST(NetworkCheck, AnIslandIsNamedWithItsNodes) {
  Network net = LineNetwork();
  // Seven pipes chain X0 to X7 into one island with no link to the rest of the network.
  for (int i = 0; i < 8; ++i) Junction(net, "X" + std::to_string(i), 0);
  for (int i = 1; i < 8; ++i)
    Pipe(net, "Q" + std::to_string(i), "X" + std::to_string(i - 1), "X" + std::to_string(i));
  const std::vector<Finding> findings = CheckNetworkData(net);
  // One finding for each of the 8 nodes, and the text of the first describes the whole island:
  // five names are written out and the other 8 - 5 = 3 are counted.
  ASSERT_EQ(findings.size(), 8u);
  EXPECT_NE(findings[0].text.find("island of 8 nodes (X0, X1, X2, X3, X4 and 3 more)"),
            std::string::npos)
      << findings[0].text;
}

TEST(NetworkCheck, RoughnessIsJudgedByTheFilesLawAndUnits) {
  Network net = LineNetwork();
  net.options.headloss = HeadlossFormula::DarcyWeisbach;
  net.links[0].roughness = 0.5;  // millift in an 8 in pipe: 0.00075 of the diameter
  net.links[1].roughness = 100;  // 0.15 of the diameter
  std::vector<Finding> findings = CheckNetworkData(net);
  // Only P2 is reported, so a ratio of 0.00075 passes and 0.15 does not.
  ASSERT_EQ(findings.size(), 1u);
  EXPECT_EQ(findings[0].item, "P2");

  // Only the unit changes, not the stored diameters: 8 is now read as 8 mm, and 0.1 / 8 = 0.0125
  // of the diameter is accepted.
  net.options.flowUnits = FlowUnits::LPS;  // mm now: 0.1 mm in pipes of 8 mm
  net.links[0].roughness = 0.1;
  net.links[1].roughness = 0.1;
  findings = CheckNetworkData(net);
  ASSERT_EQ(findings.size(), 0u);
  net.links[0].diameter = 2;  // and 0.05 of it
  net.links[0].roughness = 0.1;
  findings = CheckNetworkData(net);
  ASSERT_EQ(findings.size(), 1u);
  // The single finding is about the diameter, so a roughness of 0.1 / 2 = 0.05 of it still passes.
  // The text must give the diameter in the file's unit.
  EXPECT_EQ(findings[0].code, "implausible-diameter");
  EXPECT_NE(findings[0].text.find("2 mm"), std::string::npos) << findings[0].text;
}

// A solution by hand for LineNetwork with a pump and a valve added, all as the engine would
// give them.
struct SolvedCase {
  const char* code;
  // Changes the sound solution or its summary after the review has passed them. The cases below
  // leave the network alone.
  std::function<void(Network&, hydraulics::Solution&, hydraulics::SolveSummary&)> fault;
  const char* item;
  const char* node;
};

// The order of the calls fixes the indices the cases use: links 0 to 3 are P1, P2, PU1 and V1, and
// nodes 0 to 3 are J1 to J4. P2 gets a check valve so that its closing can be reported.
Network SolvedNetwork() {
  Network net = LineNetwork();
  Junction(net, "J3", 100);
  Junction(net, "J4", 100);
  Pump(net, "PU1", "J2", "J3", AddCurve(net, "C1", {100}, {50}));
  Valve(net, "V1", "J3", "J4", ValveKind::PRV, 40);
  net.links[1].checkValve = true;
  return net;
}

// Builds figures that pass the review, not a hydraulic balance: the same head at every junction
// and the same flow in every link.
hydraulics::Solution SoundSolution(const Network& net) {
  hydraulics::Solution s;
  for (const NetworkNode& n : net.nodes) {
    s.head.push_back(n.kind == NodeKind::Junction ? 180 : n.elevation);
    // 0.4333 turns feet of water into psi: a junction at 100 ft has (180 - 100) * 0.4333 = 34.7
    // psi, above the 20 psi minimum the test sets.
    s.pressure.push_back(n.kind == NodeKind::Junction ? (180 - n.elevation) * 0.4333 : 0);
    s.demand.push_back(0);
  }
  for (std::size_t j = 0; j < net.links.size(); ++j) {
    s.flow.push_back(100);
    s.velocity.push_back(2);
    s.headLoss.push_back(1);
    // A valve must be Active to pass, since a PRV that is merely Open with too little pressure
    // downstream is one of the faults below.
    s.status.push_back(net.links[j].kind == LinkKind::Valve ? hydraulics::LinkState::Active
                                                            : hydraulics::LinkState::Open);
  }
  return s;
}

const SolvedCase kSolvedCases[] = {
    {"not-converged",
     [](Network&, hydraulics::Solution&, hydraulics::SolveSummary& sum) {
       sum.termination = hydraulics::Termination::IterationLimit;
       // The finding takes its node from this index: 1 is J2.
       sum.worstNode = 1;
     },
     nullptr, "J2"},
    {"singular",
     [](Network&, hydraulics::Solution&, hydraulics::SolveSummary& sum) {
       sum.termination = hydraulics::Termination::Singular;
       // Here the node comes from the status, which names J1 and marks its place as a node. The
       // not-solved case sets neither, so its finding names nothing.
       sum.status = {.code = StatusCode::Singular,
                     .text = "the system is singular at node J1",
                     .node = "J1",
                     .place = StatusPlace::Node};
     },
     nullptr, "J1"},
    {"not-solved",
     [](Network&, hydraulics::Solution&, hydraulics::SolveSummary& sum) {
       sum.termination = hydraulics::Termination::InvalidNetwork;
       sum.status = {.code = StatusCode::NetworkFault, .text = "no reservoir or tank"};
     },
     nullptr, nullptr},
    {"negative-pressure",
     [](Network&, hydraulics::Solution& s, hydraulics::SolveSummary&) {
       // 90 is 10 ft below J3's elevation of 100, about -4.3 psi. That is also under the 20 psi
       // minimum, yet one finding is expected: a junction below zero is not reported as low as
       // well.
       s.head[2] = 90;
       s.pressure[2] = -10 * 0.4333;
     },
     nullptr, "J3"},
    {"low-pressure",
     [](Network&, hydraulics::Solution& s, hydraulics::SolveSummary&) {
       // 10 ft above J1's elevation is about 4.3 psi: positive, but under the minimum of 20.
       s.head[0] = 110;
       s.pressure[0] = 10 * 0.4333;
     },
     nullptr, "J1"},
    {"high-velocity",
     [](Network&, hydraulics::Solution& s, hydraulics::SolveSummary&) { s.velocity[0] = -12; },
     "P1", nullptr},
    {"check-valve-closed",
     [](Network&, hydraulics::Solution& s, hydraulics::SolveSummary&) {
       // Flow and velocity go to zero with the status, so the three figures for P2 agree.
       s.status[1] = hydraulics::LinkState::Closed;
       s.flow[1] = 0;
       s.velocity[1] = 0;
     },
     "P2", nullptr},
    {"pump-cannot-deliver",
     [](Network&, hydraulics::Solution& s, hydraulics::SolveSummary&) {
       s.status[2] = hydraulics::LinkState::Xhead;
     },
     "PU1", nullptr},
    {"valve-cannot-deliver",
     [](Network&, hydraulics::Solution& s, hydraulics::SolveSummary&) {
       s.status[3] = hydraulics::LinkState::Xpressure;
     },
     "V1", nullptr},
    // A PRV left wide open with less than its 40 psi downstream.
    {"valve-cannot-deliver",
     [](Network&, hydraulics::Solution& s, hydraulics::SolveSummary&) {
       // Only the status changes. J4 already stands at 34.7 psi, short of the 40 psi setting, and
       // gave no finding while the valve was Active, so the review must weigh the state and the
       // pressure together.
       s.status[3] = hydraulics::LinkState::Open;
     },
     "V1", nullptr},
};

void PrintTo(const SolvedCase& c, std::ostream* os) { *os << c.code; }

class NetworkSolutionCode : public testing::TestWithParam<SolvedCase> {};

TEST_P(NetworkSolutionCode, ItsSolutionGivesItAndNothingElse) {
  const SolvedCase& c = GetParam();
  Network net = SolvedNetwork();
  // The pump, the valve and the check valve must not bring data findings of their own.
  ASSERT_TRUE(CheckNetworkData(net).empty());
  hydraulics::Solution s = SoundSolution(net);
  hydraulics::SolveSummary sum;
  sum.termination = hydraulics::Termination::Converged;
  std::vector<Finding> none;
  // The untouched solution is reviewed first under the same limits, so the finding after the fault
  // can only come from the fault.
  CheckNetworkSolution(net, s, sum, {.minPressure = 20, .maxVelocity = 10}, none);
  ASSERT_TRUE(none.empty()) << none.front().text;

  c.fault(net, s, sum);
  std::vector<Finding> findings;
  CheckNetworkSolution(net, s, sum, {.minPressure = 20, .maxVelocity = 10}, findings);
  ASSERT_EQ(findings.size(), 1u);
  EXPECT_EQ(findings[0].code, c.code) << findings[0].text;
  EXPECT_EQ(findings[0].hasItem, c.item != nullptr);
  if (c.item) { EXPECT_EQ(findings[0].item, c.item); }
  EXPECT_EQ(findings[0].hasNode, c.node != nullptr);
  if (c.node) { EXPECT_EQ(findings[0].node, c.node); }
}

INSTANTIATE_TEST_SUITE_P(Codes, NetworkSolutionCode, testing::ValuesIn(kSolvedCases),
                         [](const testing::TestParamInfo<SolvedCase>& tested) {
                           std::string name = tested.param.code;
                           for (char& ch : name)
                             if (ch == '-') ch = '_';
                           // The index keeps the names unique, because valve-cannot-deliver
                           // appears twice in the table.
                           return name + "_" + std::to_string(tested.index);
                         });

TEST(NetworkSolutionCheck, EveryJunctionBelowZeroIsNamedInTheFilesUnits) {
  Network net = SolvedNetwork();
  net.options.flowUnits = FlowUnits::LPS;  // elevations in m: 100 m is 328 ft
  hydraulics::Solution s = SoundSolution(net);
  // Heads are in feet while the elevations are now in metres, so 100 m is converted before 1 to 4
  // ft are taken off. The pressures from SoundSolution stay positive, so these findings must come
  // from head against elevation.
  for (int i = 0; i < 4; ++i) s.head[i] = 100 / 0.3048 - (i + 1);  // 1 to 4 ft below
  hydraulics::SolveSummary sum;
  sum.termination = hydraulics::Termination::Converged;
  std::vector<Finding> findings;
  CheckNetworkSolution(net, s, sum, {.minPressure = 0, .maxVelocity = 3}, findings);
  ASSERT_EQ(findings.size(), 4u);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(findings[i].code, "negative-pressure");
  // J4 lies 4 ft below its elevation, and 4 * 0.3048 = 1.22 m. Showing -4 would mean the text had
  // kept the engine's feet.
  EXPECT_NE(findings[3].text.find("-1.22 m"), std::string::npos) << findings[3].text;
  // With metric flow units the default limit is 3, so it depends on the units of the network.
  EXPECT_EQ(DefaultMaxVelocity(net), 3);
}

}  // namespace
}  // namespace vorta

namespace vorta {
namespace {

// Runs the data review, the engine and the solution review in one call, where the tests above use
// solutions made by hand.
TEST(NetworkCheckSolve, TheEnginesSolutionIsReviewedWhenTheDataHaveNoError) {
  using namespace testing_networks;
  Network net = GridNetwork(4, 4);
  net.nodes[FindNode(net, "J3_3")].elevation = 400;  // above the reservoir's 300 ft
  net.links[FindLink(net, "S")].diameter = 3;        // 160 gpm through 3 in: 7.3 ft/s
  std::vector<Finding> findings =
      CheckNetwork(net, {.solve = true, .minPressure = 0, .maxVelocity = 5});
  std::set<std::string> codes;
  // Labels each finding with its node if it has one, otherwise with its item, so code and culprit
  // are compared together.
  for (const Finding& f : findings) codes.insert(f.code + " " + (f.hasNode ? f.node : f.item));
  EXPECT_TRUE(codes.count("negative-pressure J3_3"));
  EXPECT_TRUE(codes.count("high-velocity S"));
  // Both findings are less than errors: the network solves, though its figures are poor.
  EXPECT_EQ(CountFindings(findings, Severity::Error), 0);

  // Data with an error are not solved.
  net.links[FindLink(net, "S")].diameter = 0;
  findings = CheckNetwork(net, {.solve = true, .minPressure = 0, .maxVelocity = {}});
  // J3_3 still lies at 400 ft, so a solve would report it again. Its absence shows that the zero
  // diameter kept the engine from running.
  for (const Finding& f : findings) EXPECT_NE(f.code, "negative-pressure");
}

}  // namespace
}  // namespace vorta
