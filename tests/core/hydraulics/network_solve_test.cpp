// The network engine on small networks built by hand, each with an answer worked out by hand
// from the law it exercises: friction laws, parallel pipes, every valve kind holding (or failing
// to hold) its setting, a check valve against reverse flow, a pump that cannot deliver its head,
// pressure-dependent demands, a singular system, and one network in two unit systems.
#include "core/hydraulics/solve.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

namespace vorta {
namespace {

using hydraulics::LinkState;
using hydraulics::Solution;
using hydraulics::SolveOptions;
using hydraulics::SolveSummary;
using hydraulics::Termination;

constexpr double kGpmPerCfs = 448.831;
constexpr double kPsiPerFoot = 0.4333;

// A network built in code: junctions first, then reservoirs and tanks, as the reader orders them.
struct Builder {
  Network net;
  Builder() {
    net.options.accuracy = 1e-5;
    net.options.trials = 500;
  }
  ElementId Junction(const std::string& name, double elevation, double demand = 0) {
    NetworkNode n;
    n.name = name;
    n.elevation = elevation;
    if (demand != 0) n.demands.push_back({demand, kNone, ""});
    net.nodes.push_back(n);
    return static_cast<ElementId>(net.nodes.size() - 1);
  }
  ElementId Reservoir(const std::string& name, double head) {
    NetworkNode n;
    n.name = name;
    n.kind = NodeKind::Reservoir;
    n.elevation = head;
    net.nodes.push_back(n);
    return static_cast<ElementId>(net.nodes.size() - 1);
  }
  ElementId Tank(const std::string& name, double elevation, double level, double maxLevel) {
    NetworkNode n;
    n.name = name;
    n.kind = NodeKind::Tank;
    n.elevation = elevation;
    n.initialLevel = level;
    n.maximumLevel = maxLevel;
    n.diameter = 50;
    net.nodes.push_back(n);
    return static_cast<ElementId>(net.nodes.size() - 1);
  }
  Link& Add(const std::string& name, const std::string& from, const std::string& to) {
    IndexNames(net);
    Link l;
    l.name = name;
    l.from = FindNode(net, from);
    l.to = FindNode(net, to);
    net.links.push_back(l);
    return net.links.back();
  }
  Link& Pipe(const std::string& name, const std::string& from, const std::string& to, double length,
             double diameter, double roughness = 100) {
    Link& l = Add(name, from, to);
    l.length = length;
    l.diameter = diameter;
    l.roughness = roughness;
    return l;
  }
  Link& Valve(const std::string& name, const std::string& from, const std::string& to,
              ValveKind kind, double setting, double diameter = 12) {
    Link& l = Add(name, from, to);
    l.kind = LinkKind::Valve;
    l.valveKind = kind;
    l.setting = setting;
    l.diameter = diameter;
    l.status = LinkStatus::Active;
    return l;
  }
  Link& Pump(const std::string& name, const std::string& from, const std::string& to,
             std::vector<double> q, std::vector<double> h) {
    Curve c;
    c.name = "C" + name;
    c.kind = CurveKind::Pump;
    c.x = std::move(q);
    c.y = std::move(h);
    net.curves.push_back(c);
    Link& l = Add(name, from, to);
    l.kind = LinkKind::Pump;
    l.headCurve = static_cast<ElementId>(net.curves.size() - 1);
    return l;
  }
  Solution Solve(SolveSummary* s) {
    IndexNames(net);
    return hydraulics::Solve(net, SolveOptions{}, s);
  }
  ElementId N(const std::string& name) const { return FindNode(net, name); }
  ElementId L(const std::string& name) const { return FindLink(net, name); }
};

// Hazen-Williams head loss in ft for q gpm through length ft of diameter in with C.
double HazenWilliamsLoss(double q, double length, double diameter, double c) {
  const double d = diameter / 12.0;
  return 4.727 * length / std::pow(c, 1.852) / std::pow(d, 4.871) * std::pow(q / kGpmPerCfs, 1.852);
}

TEST(NetworkSolve, SeriesPipesLoseTheirHazenWilliamsHeadAndDeliverTheDemand) {
  Builder b;
  b.Junction("J1", 50, 300);
  b.Junction("J2", 40, 200);
  b.Reservoir("R", 200);
  b.Pipe("P1", "R", "J1", 1000, 10, 120);
  b.Pipe("P2", "J1", "J2", 800, 8, 110);
  SolveSummary s;
  const Solution x = b.Solve(&s);
  ASSERT_EQ(s.termination, Termination::Converged) << s.status.text;
  const double h1 = 200 - HazenWilliamsLoss(500, 1000, 10, 120);
  const double h2 = h1 - HazenWilliamsLoss(200, 800, 8, 110);
  EXPECT_NEAR(x.flow[b.L("P1")], 500, 1e-6);
  EXPECT_NEAR(x.flow[b.L("P2")], 200, 1e-6);
  EXPECT_NEAR(x.head[b.N("J1")], h1, 1e-6);
  EXPECT_NEAR(x.head[b.N("J2")], h2, 1e-6);
  EXPECT_NEAR(x.pressure[b.N("J2")], (h2 - 40) * kPsiPerFoot, 1e-6);
  EXPECT_NEAR(x.headLoss[b.L("P1")], 200 - h1, 1e-6);
  EXPECT_NEAR(x.demand[b.N("R")], -500, 1e-6);  // what the reservoir supplies
  const double area = std::numbers::pi * (10.0 / 12) * (10.0 / 12) / 4;
  EXPECT_NEAR(x.velocity[b.L("P1")], 500 / kGpmPerCfs / area, 1e-9);
}

// Two pipes of one loss law in parallel share the flow so that both lose the same head:
// q1 / q2 = (R2 / R1)^(1/n).
TEST(NetworkSolve, ParallelPipesShareTheFlowAtOneHeadLoss) {
  for (HeadlossFormula formula : {HeadlossFormula::HazenWilliams, HeadlossFormula::ChezyManning}) {
    Builder b;
    b.net.options.headloss = formula;
    const double rough = formula == HeadlossFormula::HazenWilliams ? 100 : 0.012;
    b.Junction("J", 0, 1000);
    b.Reservoir("R", 100);
    b.Pipe("A", "R", "J", 1000, 12, rough);
    b.Pipe("B", "R", "J", 2000, 8, rough);
    SolveSummary s;
    const Solution x = b.Solve(&s);
    ASSERT_EQ(s.termination, Termination::Converged) << s.status.text;
    EXPECT_NEAR(x.flow[b.L("A")] + x.flow[b.L("B")], 1000, 1e-3);
    EXPECT_NEAR(x.headLoss[b.L("A")], x.headLoss[b.L("B")], 1e-4);
    if (formula == HeadlossFormula::HazenWilliams) {
      EXPECT_NEAR(x.headLoss[b.L("A")], HazenWilliamsLoss(x.flow[b.L("A")], 1000, 12, 100), 1e-4);
    }
  }
}

// Darcy-Weisbach, turbulent: h = f L/D v^2/2g with Swamee-Jain's f.
TEST(NetworkSolve, DarcyWeisbachPipeLosesItsSwameeJainHead) {
  Builder b;
  b.net.options.headloss = HeadlossFormula::DarcyWeisbach;
  b.Junction("J", 0, 800);
  b.Reservoir("R", 100);
  b.Pipe("P", "R", "J", 1500, 10, 0.5);  // roughness 0.5 millifeet
  SolveSummary s;
  const Solution x = b.Solve(&s);
  ASSERT_EQ(s.termination, Termination::Converged) << s.status.text;
  const double d = 10.0 / 12, q = 800 / kGpmPerCfs, e = 0.0005;
  const double v = q / (std::numbers::pi * d * d / 4);
  const double re = v * d / 1.1e-5;
  const double f = 0.25 / std::pow(std::log10(e / d / 3.7 + 5.74 / std::pow(re, 0.9)), 2);
  EXPECT_NEAR(x.headLoss[b.L("P")], f * 1500 / d * v * v / (2 * 32.2), 1e-6);
}

// A PRV holds its downstream pressure when the upstream head is above it, and opens when not.
TEST(NetworkSolve, PrvHoldsItsSettingOrOpens) {
  for (double supply : {300.0, 120.0}) {
    Builder b;
    b.Junction("A", 0);
    b.Junction("B", 0, 500);
    b.Reservoir("R", supply);
    b.Pipe("P1", "R", "A", 500, 12);
    b.Valve("V", "A", "B", ValveKind::PRV, 60);  // psi
    SolveSummary s;
    const Solution x = b.Solve(&s);
    ASSERT_EQ(s.termination, Termination::Converged) << s.status.text;
    EXPECT_NEAR(x.flow[b.L("V")], 500, 1e-4);
    if (supply == 300) {
      EXPECT_EQ(x.status[b.L("V")], LinkState::Active);
      EXPECT_NEAR(x.pressure[b.N("B")], 60, 1e-3);
    } else {
      EXPECT_EQ(x.status[b.L("V")], LinkState::Open);
      EXPECT_LT(x.pressure[b.N("B")], 60);
      EXPECT_NEAR(x.head[b.N("B")], x.head[b.N("A")], 1e-3);
    }
  }
}

// A PSV holds its upstream pressure; a PBV forces its head loss; an FCV its flow; a TCV loses
// its setting's velocity heads; a GPV follows its head loss curve; a PCV loses the velocity heads
// of its opening.
TEST(NetworkSolve, EachValveKindActsByItsSetting) {
  struct Case {
    ValveKind kind;
    double setting;
  };
  for (const Case c :
       {Case{ValveKind::PSV, 40}, Case{ValveKind::PBV, 5}, Case{ValveKind::FCV, 300},
        Case{ValveKind::TCV, 8}, Case{ValveKind::GPV, 0}, Case{ValveKind::PCV, 50}}) {
    Builder b;
    b.Junction("A", 0);
    b.Junction("B", 0);
    b.Reservoir("R1", 200);
    b.Reservoir("R2", 50);
    b.Pipe("P1", "R1", "A", 2000, 6);
    Link& v = b.Valve("V", "A", "B", c.kind, c.setting);
    if (c.kind == ValveKind::GPV) {
      Curve curve;
      curve.name = "HL";
      curve.x = {0, 200, 2000};
      curve.y = {0, 10, 40};
      b.net.curves.push_back(curve);
      v.valveCurve = 0;
      v.status = LinkStatus::Open;
    }
    if (c.kind == ValveKind::PCV) v.minorLoss = 2;  // fully open
    b.Pipe("P2", "B", "R2", 2000, 12);
    SolveSummary s;
    const Solution x = b.Solve(&s);
    ASSERT_EQ(s.termination, Termination::Converged) << s.status.text;
    const ElementId k = b.L("V");
    const double q = x.flow[k];
    switch (c.kind) {
      case ValveKind::PSV:
        EXPECT_EQ(x.status[k], LinkState::Active);
        EXPECT_NEAR(x.pressure[b.N("A")], 40, 1e-3);
        break;
      case ValveKind::PBV: EXPECT_NEAR(x.headLoss[k], 5 / kPsiPerFoot, 1e-3); break;
      case ValveKind::FCV:
        EXPECT_EQ(x.status[k], LinkState::Active);
        EXPECT_NEAR(q, 300, 1e-3);
        break;
      case ValveKind::TCV: {
        const double area = std::numbers::pi / 4;  // 12 in
        const double vel = q / kGpmPerCfs / area;
        EXPECT_NEAR(x.headLoss[k], 8 * vel * vel / (2 * 32.174), 2e-3 * x.headLoss[k]);
        break;
      }
      case ValveKind::PCV: {
        // Half open without a curve: Kv is half its full value, the loss coefficient 4 x 2.
        const double vel = q / kGpmPerCfs / (std::numbers::pi / 4);
        EXPECT_NEAR(x.headLoss[k], 8 * vel * vel / (2 * 32.174), 2e-3 * x.headLoss[k]);
        break;
      }
      case ValveKind::GPV: {
        // On the segment 200..2000 gpm the loss is 10 + 30 (q - 200) / 1800 ft.
        ASSERT_GT(q, 200);
        ASSERT_LT(q, 2000);
        EXPECT_NEAR(x.headLoss[k], 10 + 30 * (q - 200) / 1800, 1e-3);
        break;
      }
      default: break;
    }
  }
}

// A check valve shuts against reverse flow: the low reservoir is not fed from the high one
// through it, and the junction draws only from its other pipe.
TEST(NetworkSolve, CheckValveClosesAgainstReverseFlow) {
  Builder b;
  b.Junction("J", 0, 100);
  b.Reservoir("LOW", 80);
  b.Reservoir("HIGH", 150);
  b.Pipe("P1", "HIGH", "J", 1000, 8);
  b.Pipe("CV", "LOW", "J", 1000, 8).checkValve = true;  // would carry J -> LOW
  SolveSummary s;
  const Solution x = b.Solve(&s);
  ASSERT_EQ(s.termination, Termination::Converged) << s.status.text;
  EXPECT_EQ(x.status[b.L("CV")], LinkState::Closed);
  EXPECT_EQ(x.flow[b.L("CV")], 0.0);
  EXPECT_NEAR(x.flow[b.L("P1")], 100, 1e-3);
  EXPECT_FALSE(s.statusChanges.empty());
}

// A pump whose shut-off head is below the lift asked of it is closed, as EPANET reports it; a
// pump with a one-point curve between two reservoirs at its design head delivers its design
// flow.
TEST(NetworkSolve, PumpDeliversItsCurveOrClosesWhenItCannot) {
  {
    Builder b;
    b.Reservoir("LOW", 0);
    b.Reservoir("HIGH", 100);
    b.Pump("PU", "LOW", "HIGH", {500}, {100});
    SolveSummary s;
    const Solution x = b.Solve(&s);
    ASSERT_EQ(s.termination, Termination::Converged) << s.status.text;
    EXPECT_NEAR(x.flow[b.L("PU")], 500, 0.01);
    EXPECT_EQ(x.status[b.L("PU")], LinkState::Open);
  }
  {
    Builder b;
    b.Junction("J", 0, 10);
    b.Reservoir("LOW", 0);
    b.Reservoir("HIGH", 300);
    b.Pump("PU", "LOW", "J", {0, 500, 800}, {150, 100, 40});
    b.Pipe("P", "J", "HIGH", 500, 12);
    SolveSummary s;
    const Solution x = b.Solve(&s);
    ASSERT_EQ(s.termination, Termination::Converged) << s.status.text;
    EXPECT_EQ(x.status[b.L("PU")], LinkState::Xhead);
    EXPECT_EQ(x.flow[b.L("PU")], 0.0);
    // The junction is fed from the high reservoir (and the closed pump passes EPANET's 1e-8
    // of the head across it).
    EXPECT_NEAR(x.flow[b.L("P")], -10, 0.01);
  }
}

// Under PDA a junction short of its required pressure receives d = D ((p - pmin) /
// (preq - pmin))^e of its full demand D.
TEST(NetworkSolve, PressureDrivenDemandFollowsThePressure) {
  Builder b;
  b.net.options.demandModel = DemandModel::PDA;
  b.net.options.minimumPressure = 5;
  b.net.options.requiredPressure = 40;
  b.net.options.pressureExponent = 0.5;
  b.Junction("J", 0, 2000);
  b.Reservoir("R", 60);
  b.Pipe("P", "R", "J", 3000, 8);
  SolveSummary s;
  const Solution x = b.Solve(&s);
  ASSERT_EQ(s.termination, Termination::Converged) << s.status.text;
  const double p = x.pressure[b.N("J")];
  ASSERT_GT(p, 5);
  ASSERT_LT(p, 40);
  EXPECT_NEAR(x.demand[b.N("J")], 2000 * std::sqrt((p - 5) / 35), 0.05);
  EXPECT_NEAR(x.flow[b.L("P")], x.demand[b.N("J")], 1e-3);
}

// Junctions with no path to a reservoir or tank make the system singular (EPANET's 110), named
// at a node of theirs.
TEST(NetworkSolve, IsolatedJunctionsAreSingularAtANamedNode) {
  Builder b;
  b.Junction("J1", 0, 10);
  b.Junction("J2", 0, 0);
  b.Junction("J3", 0, 0);
  b.Reservoir("R", 100);
  b.Pipe("P1", "R", "J3", 100, 8);
  b.Pipe("P2", "J1", "J2", 100, 8);
  b.Pipe("P3", "J2", "J1", 100, 8);
  SolveSummary s;
  b.Solve(&s);
  EXPECT_EQ(s.termination, Termination::Singular);
  EXPECT_EQ(s.status.code, StatusCode::Singular);
  EXPECT_EQ(s.status.number, 110);
  EXPECT_EQ(s.status.place, StatusPlace::Node);
  EXPECT_TRUE(s.status.node == "J1" || s.status.node == "J2") << s.status.node;
  EXPECT_NE(s.status.text.find("singular"), std::string::npos);
}

// The same network in SI units (LPS, m, mm) gives the same answer converted.
TEST(NetworkSolve, SiUnitsGiveTheUsAnswer) {
  auto build = [](bool si) {
    Builder b;
    const double ft = si ? 0.3048 : 1, in = si ? 25.4 : 1, flow = si ? 28.317 / 448.831 : 1;
    b.net.options.flowUnits = si ? FlowUnits::LPS : FlowUnits::GPM;
    b.Junction("J1", 10 * ft, 400 * flow);
    b.Junction("J2", 5 * ft, 300 * flow);
    b.Reservoir("R", 180 * ft);
    b.Pipe("P1", "R", "J1", 1200 * ft, 10 * in);
    b.Pipe("P2", "J1", "J2", 900 * ft, 8 * in);
    b.Pipe("P3", "R", "J2", 2000 * ft, 6 * in);
    b.Valve("V", "J1", "J2", ValveKind::PRV, 0).status = LinkStatus::Closed;
    return b;
  };
  Builder us = build(false), si = build(true);
  SolveSummary s1, s2;
  const Solution a = us.Solve(&s1), c = si.Solve(&s2);
  ASSERT_EQ(s1.termination, Termination::Converged);
  ASSERT_EQ(s2.termination, Termination::Converged);
  for (std::size_t i = 0; i < a.head.size(); ++i) EXPECT_NEAR(a.head[i], c.head[i], 1e-6);
  for (std::size_t k = 0; k < a.flow.size(); ++k) EXPECT_NEAR(a.flow[k], c.flow[k], 1e-6);
}

// A tank at its maximum level takes no more inflow: the link filling it is closed for the time
// being.
TEST(NetworkSolve, FullTankTakesNoInflow) {
  Builder b;
  b.Junction("J", 0, 0);
  b.Reservoir("R", 200);
  b.Tank("T", 100, 20, 20);  // full
  b.Pipe("P1", "R", "J", 1000, 8);
  b.Pipe("P2", "J", "T", 1000, 8);
  SolveSummary s;
  const Solution x = b.Solve(&s);
  ASSERT_EQ(s.termination, Termination::Converged) << s.status.text;
  EXPECT_EQ(x.status[b.L("P2")], LinkState::TempClosed);
  EXPECT_EQ(x.flow[b.L("P2")], 0.0);
}

// A solver kept for one network shape solves it again with other values, and refuses options
// that cannot be used.
TEST(NetworkSolve, SolverSolvesTheShapeAgainAndChecksItsOptions) {
  Builder b;
  b.Junction("J", 0, 100);
  b.Reservoir("R", 100);
  b.Pipe("P", "R", "J", 1000, 8);
  IndexNames(b.net);
  hydraulics::HydraulicSolver solver(b.net);
  SolveSummary s;
  Solution x = solver.Solve(b.net, {}, &s);
  ASSERT_EQ(s.termination, Termination::Converged);
  b.net.nodes[0].demands[0].base = 200;
  x = solver.Solve(b.net, {}, &s);
  ASSERT_EQ(s.termination, Termination::Converged);
  EXPECT_NEAR(x.head[0], 100 - HazenWilliamsLoss(200, 1000, 8, 100), 1e-6);
  SolveOptions bad;
  bad.accuracy = 0;
  solver.Solve(b.net, bad, &s);
  EXPECT_EQ(s.termination, Termination::InvalidNetwork);
  EXPECT_FALSE(s.status.text.empty());
}

// An emitter of coefficient K discharges K p^0.5 (p in psi) at its junction's pressure.
TEST(NetworkSolve, EmitterDischargesByItsCoefficient) {
  Builder b;
  b.net.nodes[b.Junction("J", 0)].emitterCoefficient = 20;
  b.Reservoir("R", 150);
  b.Pipe("P", "R", "J", 1000, 6);
  SolveSummary s;
  const Solution x = b.Solve(&s);
  ASSERT_EQ(s.termination, Termination::Converged) << s.status.text;
  const double p = x.pressure[b.N("J")];
  EXPECT_NEAR(x.flow[b.L("P")], 20 * std::sqrt(p), 0.01);
  EXPECT_NEAR(x.demand[b.N("J")], x.flow[b.L("P")], 1e-3);
}

// Time 0 is the period PATTERN START / PATTERN TIMESTEP of every pattern: a demand's, the default
// pattern's, a reservoir's head pattern's and a pump's speed pattern's; DEMAND MULTIPLIER scales
// every demand.
TEST(NetworkSolve, PatternsActAtTheStartPeriodWithTheDemandMultiplier) {
  Builder b;
  auto pattern = [&](const char* name, std::vector<double> m) {
    Pattern p;
    p.name = name;
    p.multipliers = std::move(m);
    b.net.patterns.push_back(p);
  };
  pattern("1", {1.0, 2.0, 3.0});  // the default pattern
  pattern("HEAD", {1.0, 1.1, 1.2});
  b.net.times.patternStart = 7200;  // the third period
  b.net.times.patternStep = 3600;
  b.net.options.demandMultiplier = 0.5;
  b.Junction("J", 0, 100);
  b.net.nodes[b.Reservoir("R", 100)].headPattern = 1;
  b.Pipe("P", "R", "J", 1000, 8);
  SolveSummary s;
  const Solution x = b.Solve(&s);
  ASSERT_EQ(s.termination, Termination::Converged) << s.status.text;
  EXPECT_NEAR(x.flow[b.L("P")], 100 * 3.0 * 0.5, 1e-6);
  EXPECT_NEAR(x.head[b.N("R")], 120, 1e-9);
  EXPECT_NEAR(x.head[b.N("J")], 120 - HazenWilliamsLoss(150, 1000, 8, 100), 1e-6);
}

// Simple controls at time 0: one at TIME 0 closes a pipe, one on a tank's level opens a closed
// pipe, and one on a junction's pressure acts once the trials have converged.
TEST(NetworkSolve, ControlsActAtTimeZero) {
  Builder b;
  b.Junction("J1", 0, 100);
  b.Junction("J2", 0, 100);
  b.Reservoir("R", 200);
  b.Tank("T", 100, 10, 30);
  b.Pipe("A", "R", "J1", 1000, 8);
  b.Pipe("B", "R", "J1", 1000, 8);
  b.Pipe("C", "T", "J2", 1000, 8).status = LinkStatus::Closed;
  b.Pipe("D", "J1", "J2", 1000, 8);
  b.net.controls.push_back({1, "LINK B CLOSED AT TIME 0"});
  b.net.controls.push_back({2, "LINK C OPEN IF NODE T BELOW 15"});
  b.net.controls.push_back({3, "LINK D CLOSED IF NODE J2 ABOVE 20"});  // psi
  SolveSummary s;
  const Solution x = b.Solve(&s);
  ASSERT_EQ(s.termination, Termination::Converged) << s.status.text;
  EXPECT_EQ(x.status[b.L("B")], LinkState::Closed);
  EXPECT_EQ(x.status[b.L("C")], LinkState::Open);
  EXPECT_EQ(x.status[b.L("D")], LinkState::Closed);  // J2 stands above 20 psi on T alone
  EXPECT_NEAR(x.flow[b.L("C")], 100, 1e-3);
  EXPECT_NEAR(x.flow[b.L("A")], 100, 1e-3);
}

// TRIALS too few: UNBALANCED STOP ends at the limit, CONTINUE n runs n more trials and says so.
TEST(NetworkSolve, TrialLimitEndsAsUnbalancedSays) {
  for (bool continues : {false, true}) {
    Builder b;
    b.net.options.trials = 1;
    b.net.options.unbalancedContinue = continues;
    b.net.options.unbalancedExtraTrials = 1;
    b.Junction("J", 0, 500);
    b.Junction("K", 0, 300);
    b.Reservoir("R", 200);
    b.Pipe("P1", "R", "J", 1000, 8);
    b.Pipe("P2", "J", "K", 1000, 6);
    b.Pipe("P3", "R", "K", 3000, 6);
    SolveSummary s;
    b.Solve(&s);
    EXPECT_EQ(s.termination, continues ? Termination::Unbalanced : Termination::IterationLimit);
    EXPECT_EQ(s.iterations, continues ? 2 : 1);
    EXPECT_GT(s.relativeError, b.net.options.accuracy);
    EXPECT_FALSE(s.status.text.empty());
  }
}

// What EPANET refuses before it solves is refused with its number.
TEST(NetworkSolve, RefusesWhatEpanetRefuses) {
  {
    Builder b;  // no reservoir or tank
    b.Junction("J1", 0, 1);
    b.Junction("J2", 0, 1);
    b.Pipe("P", "J1", "J2", 100, 6);
    SolveSummary s;
    b.Solve(&s);
    EXPECT_EQ(s.termination, Termination::InvalidNetwork);
    EXPECT_EQ(s.status.number, 224);
    EXPECT_EQ(s.status.code, StatusCode::NetworkFault);
  }
  {
    Builder b;  // a junction on no link
    b.Junction("J1", 0, 1);
    b.Junction("LONE", 0, 1);
    b.Reservoir("R", 100);
    b.Pipe("P", "R", "J1", 100, 6);
    SolveSummary s;
    b.Solve(&s);
    EXPECT_EQ(s.status.number, 233);
    EXPECT_EQ(s.status.node, "LONE");
  }
  {
    Builder b;  // an element naming a curve or pattern that is not there (a network built in code)
    b.Junction("J", 0, 1);
    b.Reservoir("R", 100);
    b.Pump("PU", "R", "J", {100}, {50}).headCurve = 7;
    SolveSummary s;
    b.Solve(&s);
    EXPECT_EQ(s.status.number, 206);
    b.net.links[0].headCurve = 0;
    b.net.nodes[0].demands[0].pattern = 3;
    b.Solve(&s);
    EXPECT_EQ(s.status.number, 205);
  }
  {
    Builder b;  // PDA without a pressure range
    b.net.options.demandModel = DemandModel::PDA;
    b.net.options.minimumPressure = 20;
    b.net.options.requiredPressure = 20;
    b.Junction("J", 0, 1);
    b.Reservoir("R", 100);
    b.Pipe("P", "R", "J", 100, 6);
    SolveSummary s;
    b.Solve(&s);
    EXPECT_EQ(s.status.number, 208);
  }
  {
    Builder b;  // a pump curve that rises
    b.Junction("J", 0, 1);
    b.Reservoir("R", 100);
    b.Pump("PU", "R", "J", {100, 200, 300, 400}, {50, 60, 40, 30});
    SolveSummary s;
    b.Solve(&s);
    EXPECT_EQ(s.status.number, 227);
  }
}

// A leaking pipe (EPANET 2.3's FAVAD leakage) loses c (L/100) (A + m h) h^0.5 at its junction end,
// with the orifice coefficient c = 0.6 (2g)^0.5 on areas in mm^2 and h the pressure head.
TEST(NetworkSolve, LeakingPipeLosesItsFavadFlow) {
  Builder b;
  b.Junction("J", 10, 100);
  b.Reservoir("R", 200);
  Link& p = b.Pipe("P", "R", "J", 2000, 8);
  p.leakArea = 2.5;
  p.leakExpansion = 0.1;
  SolveSummary s;
  const Solution x = b.Solve(&s);
  ASSERT_EQ(s.termination, Termination::Converged) << s.status.text;
  const double h = x.head[b.N("J")] - 10;
  const double leak = 4.8149766e-6 * (2000 / 100.0) * (2.5 / (0.3048 * 0.3048) + 0.1 / 0.3048 * h) *
                      std::sqrt(h) * kGpmPerCfs;
  EXPECT_GT(leak, 1);
  EXPECT_NEAR(x.demand[b.N("J")], 100 + leak, 0.01);
  EXPECT_NEAR(x.flow[b.L("P")], 100 + leak, 0.01);
}

}  // namespace
}  // namespace vorta
