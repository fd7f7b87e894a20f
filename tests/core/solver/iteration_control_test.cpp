/*
 * Checks when the iteration stops, which node is named as worst, and what one iteration leaves
 * behind when it succeeds, meets a singular matrix or yields a value that is not a number. The
 * network tests describe a small network through the fixture, compile it with Prepare, which
 * returns an empty string on success, and then either run one RunIteration or let Iterate repeat
 * to a tolerance. Results are read back from the shared solver state, mostly by exact comparison.
 */
#include "core/solver/iteration_control.h"

#include <gtest/gtest.h>

#include <cmath>

#include "core/solver/element_equations.h"
#include "support/solver_fixture.h"

namespace vorta {
namespace {

using test::NewFixture;
using test::SolverFixture;

TEST(AfterIteration, StopRule) {
  struct Case {
    double max, tolerance;
    int iteration;
    StopDecision decision;
  };
  // The exact-zero rule outranks the tolerance: an imbalance of 0 is within 0.1 at iteration 8 yet
  // goes on, and stops only from 9.
  const Case cases[] = {
      {0.5, 0.1, 1, StopDecision::ShowErrorAndContinue},
      {0.1, 0.1, 1, StopDecision::Stop},  // within means not greater
      {0.05, 0.1, 3, StopDecision::Stop},
      {0, 0.1, 1, StopDecision::ContinueQuietly},  // an exact 0 before iteration 9 goes on
      {0, 0.1, 8, StopDecision::ContinueQuietly},
      {0, 0.1, 9, StopDecision::Stop},
      {0, 0, 9, StopDecision::Stop},
      {1e-300, 0, 2, StopDecision::ShowErrorAndContinue},  // an empty tolerance field gives 0
  };
  for (const Case& c : cases)
    EXPECT_EQ(AfterIteration(c.max, c.tolerance, c.iteration), c.decision)
        << c.max << " " << c.tolerance << " " << c.iteration;
}

TEST(FindMaxImbalance, FirstOfEqualMaximaAndNodeKeptWhenAllZero) {
  auto f = NewFixture();
  CompiledNetwork& net = f->net;
  // Nodes count from 1 with the interior ones first, so 1 to 3 are searched and 4 lies outside.
  net.InteriorNodeCount = 3;
  net.CompiledNodeCount = 4;
  SolverState& s = f->solver;
  s.NodeImbalance[1] = 0.5;
  // Nodes 2 and 3 tie in magnitude with opposite signs: the result is the magnitude 2, and the
  // later node does not displace the earlier.
  s.NodeImbalance[2] = -2;
  s.NodeImbalance[3] = 2;
  s.NodeImbalance[4] = 50;  // an inlet/outlet node does not count
  FindMaxImbalance(net, s);
  EXPECT_EQ(s.MaxImbalance, 2);
  EXPECT_EQ(s.MaxImbalanceNode, 2);
  s.NodeImbalance[1] = s.NodeImbalance[2] = s.NodeImbalance[3] = 0;
  FindMaxImbalance(net, s);
  EXPECT_EQ(s.MaxImbalance, 0);
  EXPECT_EQ(s.MaxImbalanceNode, 2);
}

// Two valves of Cv 4 in water of 62.4 lb/ft^3 between 32 and 0 psig: every quantity of the
// iteration is a power of two, the middle head is exactly 16 and the imbalance exactly 0.
std::unique_ptr<SolverFixture> ExactBalance() {
  auto f = NewFixture();
  f->Water();
  // Makes the density ratio in the Cv law exactly 1, so each valve passes 4 * sqrt(16 / 1) = 16
  // without rounding.
  f->model.LiquidDensity = 62.4;
  f->InOut("R1", "A", 32);
  f->InOut("R2", "C", 0);
  f->Valve("V1", "A", "B", 4);
  f->Valve("V2", "B", "C", 4);
  for (const char* n : {"A", "B", "C"}) f->NodeRecord(n);
  // EXPECT rather than ASSERT, because a fatal assertion needs a function returning void.
  EXPECT_EQ(f->Prepare(), "");
  return f;
}

TEST(RunIteration, ExactZeroImbalanceRunsNineIterations) {
  auto f = ExactBalance();
  // Even a tolerance of 0 is met here, so only the nine-iteration minimum for an exact zero sets
  // the count.
  EXPECT_TRUE(f->Iterate(0));
  EXPECT_EQ(f->solver.IterationCount, 9);
  EXPECT_EQ(f->solver.MaxImbalance, 0);
  EXPECT_EQ(f->Head("B"), 16);
  EXPECT_EQ(f->Flow("V1"), 16);
}

TEST(RunIteration, ReportsItsPhasesInOrder) {
  auto f = ExactBalance();
  std::vector<IterationPhase> phases;
  EXPECT_EQ(
      RunIteration(f->model, f->net, f->solver, [&](IterationPhase p) { phases.push_back(p); }),
      IterationOutcome::Done);
  const std::vector<IterationPhase> expected{IterationPhase::Linearising, IterationPhase::Filling,
                                             IterationPhase::Solving, IterationPhase::Solved};
  EXPECT_EQ(phases, expected);
  EXPECT_EQ(f->solver.IterationCount, 1);
}

// A part of the network that reaches no inlet/outlet: the isolated pipe X-Y leaves the pivot
// column of Y exactly zero.
TEST(RunIteration, IsolatedPartIsASingularSystemAtItsNode) {
  auto f = NewFixture();
  f->PipeLine(40, 10, 6, 500);
  f->Pipe("P3", "X", "Y", 6, 500);
  for (const char* n : {"A", "B", "C", "X", "Y"}) f->NodeRecord(n);
  ASSERT_EQ(f->Prepare(), "");
  const auto flows = f->solver.ItemFlow;
  const auto heads = f->solver.NodeHead;
  EXPECT_EQ(RunIteration(f->model, f->net, f->solver), IterationOutcome::Singular);
  EXPECT_EQ(f->solver.SingularFlag, 1);
  // With a conductance of 3 the pair's rows are (-3, 3) and (3, -3); eliminating X leaves Y the
  // pivot -3 + 3 = 0.
  EXPECT_EQ(f->net.CompiledNodes[f->solver.SingularNode], "Y");
  EXPECT_EQ(f->solver.ItemFlow, flows);
  EXPECT_EQ(f->solver.NodeHead, heads);
}

TEST(RunIteration, NotANumberStopsTheRunAndRestoresTheResults) {
  auto f = NewFixture();
  f->PipeLine(40, 10, 6, 500);
  for (const char* n : {"A", "B", "C"}) f->NodeRecord(n);
  ASSERT_EQ(f->Prepare(), "");
  ASSERT_TRUE(f->Iterate(0.01));
  // A negative viscosity typed into a file: its Reynolds term is not a number.
  f->model.LiquidViscosity = -1;
  // Prepare ran with the old viscosity, so the items are prepared again; the copies below come
  // after this, leaving RunIteration as the only possible source of a difference.
  PrepareItems(f->model, f->net, f->solver);
  const auto flows = f->solver.ItemFlow;
  const auto heads = f->solver.NodeHead;
  EXPECT_EQ(RunIteration(f->model, f->net, f->solver), IterationOutcome::Invalid);
  EXPECT_TRUE(f->solver.InvalidNode != 0 || f->solver.InvalidItem != 0);
  EXPECT_EQ(f->solver.ItemFlow, flows);
  EXPECT_EQ(f->solver.NodeHead, heads);
}

TEST(RunIteration, SolvingTwiceStartsFromTheStartFlows) {
  auto f = NewFixture();
  f->Water();
  f->InOut("R1", "A", 60);
  f->InOut("R2", "D", 15);
  f->Pipe("P1", "A", "B", 6, 800);
  f->Pipe("P2", "B", "C", 4, 600);
  f->Pipe("P3", "B", "C", 3, 400);
  f->Pipe("P4", "C", "D", 6, 800);
  for (const char* n : {"A", "B", "C", "D"}) f->NodeRecord(n);
  ASSERT_EQ(f->Prepare(), "");
  ASSERT_TRUE(f->Iterate(0.01));
  const auto firstFlows = f->solver.ItemFlow;
  const int firstCount = f->solver.IterationCount;
  ASSERT_TRUE(InitialiseSolve(f->model, f->net, f->solver));
  // The start flow of the 4-in pipe follows its diameter squared, 24.4 * 4^2 = 390.4, whatever the
  // first solve left.
  EXPECT_EQ(f->Flow("P2"), 24.4 * 16);
  // The count carries on across Iterate calls, so it must be cleared for the two runs to compare.
  f->solver.IterationCount = 0;
  ASSERT_TRUE(f->Iterate(0.01));
  EXPECT_EQ(f->solver.ItemFlow, firstFlows);
  EXPECT_EQ(f->solver.IterationCount, firstCount);
}

}  // namespace
}  // namespace vorta
