// Whole solves of small networks: convergence, mass balance and hand calculations.
#include <gtest/gtest.h>

#include <cmath>

#include "core/solver/element_equations.h"
#include "support/solver_fixture.h"

namespace vorta {
namespace {

using test::NewFixture;
using test::SolverFixture;

// Every interior node balances within the tolerance, and what enters through the inlets/outlets
// leaves as the node draws.
void ExpectMassBalance(const SolverFixture& f, double tolerance) {
  double draws = 0, inOut = 0;
  for (int i = 1; i <= f.net.InteriorNodeCount; ++i) {
    EXPECT_LE(std::fabs(f.solver.NodeImbalance[i]), tolerance) << f.net.CompiledNodes[i];
    draws += f.model.NodeTable[i].NetFlow;
  }
  for (int s = f.net.FirstIoItem; s <= f.model.EquipmentCount; ++s) inOut += f.solver.ItemFlow[s];
  EXPECT_NEAR(inOut + draws, 0, tolerance * f.net.InteriorNodeCount);
}

// A 60 psig supply into a loop B-C-D-E, an outlet valve at E, and a 2-in dead-end branch to G
// drawing 2 gpm, less than the 3.5 gpm at which its Reynolds number is 5000.
std::unique_ptr<SolverFixture> LoopWithSmallDraw() {
  auto f = NewFixture();
  f->Water();
  f->InOut("R1", "A", 60);
  f->InOut("R2", "F", 10);
  f->Pipe("P1", "A", "B", 8, 1000);
  f->Pipe("P2", "B", "C", 6, 800);
  f->Pipe("P3", "C", "D", 6, 800);
  f->Pipe("P4", "B", "E", 6, 900);
  f->Pipe("P5", "E", "D", 4, 700);
  f->Pipe("P9", "C", "G", 2, 200);
  f->Valve("V1", "D", "F", 60);
  f->NodeRecord("A", 100);
  f->NodeRecord("B", 95);
  f->NodeRecord("C", 90, 150);
  f->NodeRecord("D", 92);
  f->NodeRecord("E", 97, 80);
  f->NodeRecord("F", 85);
  f->NodeRecord("G", 91, 2);
  EXPECT_EQ(f->Prepare(), "");
  return f;
}

TEST(NetworkSolution, LoopWithADrawBelowTheReynolds5000FlowConverges) {
  auto f = LoopWithSmallDraw();
  ASSERT_LT(2, f->model.EquipmentTable[f->Slot("P9")].D5);
  ASSERT_TRUE(f->Iterate(0.001));
  ExpectMassBalance(*f, 0.001);
  EXPECT_NEAR(f->Flow("P9"), 2, 0.001);
  EXPECT_GT(f->Flow("R2"), 0);  // the outlet takes what the draws leave
  EXPECT_LT(f->Flow("R1"), 0);  // the supply enters the network
}

TEST(NetworkSolution, TwinMainsAndABypassValveConverge) {
  auto f = NewFixture();
  f->Water();
  f->InOut("R1", "A", 50);
  f->InOut("R2", "D", 20);
  f->Pipe("P1", "A", "B", 8, 500);
  f->Pipe("P2", "B", "C", 6, 900);
  f->Pipe("P3", "B", "C", 6, 900);
  f->Valve("V1", "B", "C", 40);
  f->Pipe("P4", "C", "D", 8, 500);
  for (const char* n : {"A", "B", "C", "D"}) f->NodeRecord(n);
  f->model.NodeTable[3].NetFlow = 0;
  ASSERT_EQ(f->Prepare(), "");
  ASSERT_TRUE(f->Iterate(0.001));
  ExpectMassBalance(*f, 0.001);
  // Identical twins carry identical flows; the main flow passes the three parallel items.
  EXPECT_EQ(f->Flow("P2"), f->Flow("P3"));
  EXPECT_NEAR(f->Flow("P2") + f->Flow("P3") + f->Flow("V1"), f->Flow("P1"), 0.002);
  // The valve obeys its Cv law at the converged heads.
  const double dp = f->Head("B") - f->Head("C");
  EXPECT_NEAR(f->Flow("V1"), 40 * std::sqrt(dp / (62.37 / 62.4)), 1e-9 * f->Flow("V1"));
}

// One pipe from a 50 psig inlet to a node drawing 100 gpm: the pipe carries 100 gpm, the inlet
// supplies it, and the pressure drop is Darcy-Weisbach with the Swamee-Jain factor.
TEST(NetworkSolution, DrawAtTheEndOfOnePipe) {
  auto f = NewFixture();
  f->Water();
  f->InOut("R1", "A", 50);
  f->Pipe("P1", "A", "B", 4, 1500, 0.00015);
  f->NodeRecord("A");
  f->NodeRecord("B", 0, 100);
  ASSERT_EQ(f->Prepare(), "");
  ASSERT_TRUE(f->Iterate(0.0001));
  EXPECT_NEAR(f->Flow("P1"), 100, 0.0001);
  EXPECT_NEAR(f->Flow("R1"), -100, 0.0001);
  // By hand: Re = 50.6 Q rho / (d mu) = 71 726; eps / D = 0.00015 / (4 / 12) = 0.00045;
  // f = 0.25 / log10(0.00045 / 3.7 + 5.74 / Re^0.9)^2 = 0.25 / (-3.4356)^2 = 0.02118;
  // dp = 0.000216 f L rho Q^2 / d^5 = 0.000216 x 0.02118 x 1500 x 62.37 x 100^2 / 4^5 = 4.18 psi.
  const double re = 50.6 * 100 * 62.37 / (4 * 1.1);
  const double lg = std::log10(0.00045 / 3.7 + 5.74 / std::pow(re, 0.9));
  const double friction = 0.25 / (lg * lg);
  const double dp = 0.000216 * friction * 1500 * 62.37 * 100 * 100 / std::pow(4.0, 5);
  EXPECT_NEAR(friction, 0.02118, 0.00001);
  EXPECT_NEAR(dp, 4.18, 0.005);
  EXPECT_NEAR(f->Head("A") - f->Head("B"), dp, dp * 2e-3);
}

// Two supplies, two pumps (one drawing from an inlet, one boosting between interior nodes),
// control valves and three loops.
std::unique_ptr<SolverFixture> PumpedLoops() {
  auto f = NewFixture();
  f->Water();
  f->InOut("T1", "S1", 5);
  f->InOut("T2", "S2", 8);
  f->InOut("OUT", "Z", 15);
  f->Pump("PU1", "S1", "B", 90, 85, 72, 50, 800);
  f->Pump("PU2", "D", "E", 35, 33, 27, 16, 300);
  f->Pipe("P1", "B", "C", 8, 1200);
  f->Pipe("P2", "C", "D", 6, 900);
  f->Pipe("P3", "B", "F", 6, 1100);
  f->Pipe("P4", "F", "D", 6, 800);
  f->Pipe("P5", "E", "G", 4, 600);
  f->Pipe("P6", "F", "G", 4, 700);
  f->Pipe("P7", "S2", "C", 6, 300);
  f->Valve("V1", "G", "H", 45);
  f->Valve("V2", "H", "Z", 70);
  f->Valve("V3", "C", "F", 25);
  for (const char* n : {"S1", "S2", "Z", "B", "D", "E", "F", "H"}) f->NodeRecord(n, 20);
  f->NodeRecord("C", 25, 120);
  f->NodeRecord("G", 18, 60);
  EXPECT_EQ(f->Prepare(), "");
  return f;
}

TEST(NetworkSolution, PumpsValvesAndLoopsBalanceAtEveryInteriorNode) {
  auto f = PumpedLoops();
  ASSERT_TRUE(f->Iterate(0.01));
  ExpectMassBalance(*f, 0.01);
  // Each pump runs on its curve: the converged flow satisfies its linearised law.
  for (const char* pump : {"PU1", "PU2"}) {
    const int s = f->Slot(pump);
    const Equipment& e = f->model.EquipmentTable[s];
    const double q = f->Flow(pump);
    const PumpCurve c{f->solver.Coef1[s], f->solver.Coef2[s], f->solver.Coef3[s]};
    const double rise =
        f->solver.NodeHead[f->net.DownIndex[s]] - f->solver.NodeHead[f->net.UpIndex[s]];
    ASSERT_GE(q, 0.1 * e.D5) << pump;
    EXPECT_NEAR(rise, PumpPressure(e.D1, c, q), 0.05) << pump;
  }
}

TEST(NetworkSolution, ContinuingAfterConvergenceStopsAgainAtTheNextIteration) {
  auto f = PumpedLoops();
  ASSERT_TRUE(f->Iterate(0.01));
  const int count = f->solver.IterationCount;
  ASSERT_TRUE(f->Iterate(0.01));
  EXPECT_EQ(f->solver.IterationCount, count + 1);
}

// A valve into a dead end: its two heads come out nearly equal, its conductance K / q grows
// without bound and now and then its flow comes out exactly zero, which has no conductance at
// all; the valve's zero-flow floor keeps every iteration a number.
TEST(NetworkSolution, DeadEndValveNeverBreaksTheCalculation) {
  auto f = NewFixture();
  f->PipeLine(50, 20, 6, 1000);
  f->Valve("V1", "B", "X", 30);
  for (const char* n : {"A", "B", "C", "X"}) f->NodeRecord(n);
  ASSERT_EQ(f->Prepare(), "");
  int zeroFlows = 0;
  for (int i = 0; i < 60; ++i) {
    ASSERT_EQ(RunIteration(f->model, f->net, f->solver), IterationOutcome::Done) << i;
    zeroFlows += f->Flow("V1") == 0;
    EXPECT_NEAR(f->Flow("V1"), 0, 0.05);
  }
  EXPECT_GT(zeroFlows, 0);
}

}  // namespace
}  // namespace vorta
