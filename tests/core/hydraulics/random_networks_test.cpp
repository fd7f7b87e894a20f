// The engine on a few hundred seeded random networks with every kind of element and option,
// values in and out of range (zero, negative, huge): every solve ends with one of its outcomes,
// never a crash or undefined behaviour (the sanitizers watch), and a converged solve gives finite
// figures for every element.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>

#include "core/hydraulics/solve.h"

namespace vorta {
namespace {

using hydraulics::Termination;

// One engine seeded per network supplies each draw, so the network depends on the seed and on the
// exact sequence of calls. Adding, removing or reordering a draw changes everything drawn after it
// for that seed. The standard leaves the distributions' algorithms open, so another standard
// library may build other networks from the same seeds.
struct RandomNetwork {
  std::mt19937 rng;
  explicit RandomNetwork(unsigned seed) : rng(seed) {}
  double Uniform(double lo, double hi) { return std::uniform_real_distribution<>(lo, hi)(rng); }
  // Gives 0 to n - 1, so n must be at least 1. Used as a condition, Pick(3) holds two times in
  // three and Pick(3) == 0 once in three.
  int Pick(int n) { return std::uniform_int_distribution<>(0, n - 1)(rng); }
  // Mostly sensible, now and then a value no network should hold.
  double Value(double lo, double hi) {
    // Three draws in 300 leave the range: Value(2, 24) then gives 0, something between -24 and -2,
    // or 1e12.
    switch (Pick(300)) {
      case 0: return 0;
      case 1: return -Uniform(lo, hi);
      case 2: return 1e12;
      default: return Uniform(lo, hi);
    }
  }

  Network Make() {
    Network net;
    // At least one of each makes two nodes or more, which the self-loop step below relies on.
    const int junctions = 1 + Pick(12), fixed = 1 + Pick(3);
    Options& o = net.options;
    o.headloss = static_cast<HeadlossFormula>(Pick(3));
    o.flowUnits = static_cast<FlowUnits>(Pick(11));
    o.demandModel = Pick(3) == 0 ? DemandModel::PDA : DemandModel::DDA;
    o.minimumPressure = Pick(2) ? 0 : Uniform(0, 10);
    // The gap of at least 0.1 keeps the two pressures from coinciding.
    o.requiredPressure = o.minimumPressure + Uniform(0.1, 40);
    o.dampLimit = Pick(4) == 0 ? Uniform(0, 0.1) : 0;
    o.emitterBackflow = Pick(2);
    o.unbalancedContinue = Pick(2);
    o.unbalancedExtraTrials = Pick(5);
    o.trials = 1 + Pick(60);
    o.headError = Pick(4) == 0 ? Uniform(0, 0.1) : 0;
    o.flowChange = Pick(4) == 0 ? Uniform(0, 1) : 0;
    for (int i = 0; i < junctions; ++i) {
      NetworkNode n;
      n.name = "J" + std::to_string(i);
      n.elevation = Value(0, 100);
      if (Pick(3)) n.demands.push_back({Value(0, 200), kNone, ""});
      if (Pick(6) == 0) n.emitterCoefficient = Value(0, 10);
      net.nodes.push_back(n);
    }
    for (int i = 0; i < fixed; ++i) {
      NetworkNode n;
      n.name = "F" + std::to_string(i);
      n.kind = Pick(2) ? NodeKind::Reservoir : NodeKind::Tank;
      n.elevation = Value(50, 300);
      if (n.kind == NodeKind::Tank) {
        // Levels use Uniform, not Value, so minimum <= initial <= maximum holds; one tank in four
        // starts exactly at its maximum.
        n.minimumLevel = Uniform(0, 5);
        n.initialLevel = n.minimumLevel + Uniform(0, 10);
        n.maximumLevel = n.initialLevel + (Pick(4) ? Uniform(0, 10) : 0);
        n.diameter = Value(10, 60);
      }
      net.nodes.push_back(n);
    }
    const int nodes = static_cast<int>(net.nodes.size());
    // Five nodes give 5 to 14 links, the first four of them the chain, so at least one link is
    // random.
    const int links = nodes + Pick(2 * nodes);
    for (int k = 0; k < links; ++k) {
      Link l;
      l.name = "L" + std::to_string(k);
      // A spanning chain first, so that most networks hang together; then random links.
      l.from = k < nodes - 1 ? k : Pick(nodes);
      l.to = k < nodes - 1 ? k + 1 : Pick(nodes);
      // A link from node 3 to itself among four nodes goes to (3 + 1) % 4 = 0 instead. Parallel
      // links may still occur.
      if (l.from == l.to) l.to = (l.to + 1) % nodes;
      l.diameter = Value(2, 24);
      l.minorLoss = Pick(3) == 0 ? Value(0, 10) : 0;
      l.status = Pick(8) == 0 ? LinkStatus::Closed : LinkStatus::Open;
      switch (Pick(6)) {
        case 0: {
          l.kind = LinkKind::Pump;
          if (Pick(4) == 0) {
            l.pumpKind = PumpKind::ConstantPower;
            l.power = Value(1, 50);
          } else {
            Curve c;
            c.name = "C" + std::to_string(k);
            const int points = 1 + Pick(5);
            // Flow rises by at least 10 a point while head never rises. Head may go below zero:
            // from 50, four drops of 60 end at -190.
            double h = Uniform(50, 200), q = 0;
            for (int p = 0; p < points; ++p) {
              c.x.push_back(q);
              c.y.push_back(h);
              q += Uniform(10, 500);
              h -= Uniform(0, 60);
            }
            // A lone point would otherwise sit at zero flow.
            if (points == 1) c.x[0] = Uniform(10, 500);
            net.curves.push_back(c);
            l.headCurve = static_cast<ElementId>(net.curves.size() - 1);
          }
          l.speed = Pick(5) == 0 ? Value(0, 1.5) : 1;
          break;
        }
        case 1: {
          l.kind = LinkKind::Valve;
          l.valveKind = static_cast<ValveKind>(Pick(7));
          l.setting = Value(0, 100);
          // Replaces the open or closed status drawn above for all kinds of link.
          l.status = static_cast<LinkStatus>(Pick(3));
          // A GPV always gets a curve, a PCV half the time; the extra draw happens only for a PCV.
          if (l.valveKind == ValveKind::GPV || (l.valveKind == ValveKind::PCV && Pick(2))) {
            Curve c;
            c.name = "V" + std::to_string(k);
            // The ranges do not overlap, so x strictly rises and y never falls.
            c.x = {0, Uniform(1, 100), Uniform(101, 1000)};
            c.y = {0, Uniform(0, 20), Uniform(20, 100)};
            net.curves.push_back(c);
            l.valveCurve = static_cast<ElementId>(net.curves.size() - 1);
          }
          break;
        }
        default:
          l.length = Value(10, 3000);
          // The range follows the formula, so the options must be drawn before the links.
          l.roughness = o.headloss == HeadlossFormula::HazenWilliams   ? Value(60, 150)
                        : o.headloss == HeadlossFormula::DarcyWeisbach ? Value(0, 5)
                                                                       : Value(0.009, 0.02);
          l.checkValve = Pick(6) == 0;
          if (Pick(8) == 0) {
            l.leakArea = Value(0, 5);
            l.leakExpansion = Value(0, 0.5);
          }
          break;
      }
      net.links.push_back(l);
    }
    // Runs after the last element is added, so it sees the whole network.
    IndexNames(net);
    return net;
  }
};

TEST(RandomNetworks, EverySolveEndsWithAnOutcomeAndConvergedFiguresAreFinite) {
  int converged = 0;
  for (unsigned seed = 1; seed <= 400; ++seed) {
    RandomNetwork gen(seed);
    const Network net = gen.Make();
    hydraulics::SolveSummary s;
    const hydraulics::Solution x = hydraulics::Solve(net, {}, &s);
    SCOPED_TRACE("seed " + std::to_string(seed));
    // A refused network must carry a nonzero error number; its result sizes are not checked.
    if (s.termination == Termination::InvalidNetwork) {
      EXPECT_NE(s.status.number, 0) << s.status.text;
      continue;
    }
    ASSERT_EQ(x.head.size(), net.nodes.size());
    ASSERT_EQ(x.flow.size(), net.links.size());
    // Other outcomes need only the right sizes; their figures may be anything.
    if (s.termination != Termination::Converged) continue;
    ++converged;
    for (double h : x.head) ASSERT_TRUE(std::isfinite(h));
    for (double q : x.flow) ASSERT_TRUE(std::isfinite(q));
  }
  // Without this floor the test would pass even if no network converged and no figure was checked.
  EXPECT_GT(converged, 50);  // the generator makes mostly solvable networks
}

}  // namespace
}  // namespace vorta
