/*
 * Tests RunSolve on small networks built in memory: a run that an observer halts and a second call
 * continues, a run cut off by its iteration limit, and a network with a part tied to no inlet or
 * outlet. Line() returns a fixture already prepared for iterating, so two fixtures start alike and
 * their results can be compared exactly. A run leaves its flows, heads and iteration count in the
 * fixture's solver, and a later RunSolve on the same fixture goes on from there.
 */
#include "core/solver/run_solve.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "support/solver_fixture.h"

namespace vorta {
namespace {

using test::SolverFixture;

// A pipe and a valve in line, which needs several iterations at a tight tolerance.
std::unique_ptr<SolverFixture> Line() {
  auto f = std::make_unique<SolverFixture>();
  f->Water();
  f->InOut("R1", "A", 40);
  f->InOut("R2", "C", 10);
  f->Pipe("P1", "A", "B", 3, 800);
  f->Valve("V1", "B", "C", 60);
  for (const char* n : {"A", "B", "C"}) f->NodeRecord(n);
  // EXPECT is used because a fatal ASSERT returns void and would not compile in a function that
  // returns a value.
  EXPECT_EQ(f->Prepare(), "");
  return f;
}

// Halts after `halt` iterations and records what it was shown.
class HaltingObserver : public SolveObserver {
 public:
  explicit HaltingObserver(int halt) : halt_(halt) {}
  void Phase(IterationPhase p) override { phases.push_back(p); }
  // Counts before comparing: with halt_ at 2 the first call gives 1 < 2 and goes on, the second
  // gives 2 < 2 and halts.
  bool KeepGoing() override { return ++asked < halt_; }
  void Progress(const SolverState& s, StopDecision) override {
    progress.push_back(s.IterationCount);
  }

  std::vector<IterationPhase> phases;
  std::vector<int> progress;
  int asked = 0;

 private:
  int halt_;
};

TEST(RunSolve, AnObserverHaltsTheRunAndContinuingGivesTheSameAnswer) {
  auto whole = Line();
  const SolveSummary converged =
      RunSolve(whole->model, whole->net, whole->solver, {.tolerance = 1e-4});
  ASSERT_EQ(converged.outcome, SolveOutcome::Converged);
  // The halt below comes after 2 iterations, so it proves something only if the whole run needs
  // more than that.
  ASSERT_GT(converged.iterations, 3);

  auto halted = Line();
  HaltingObserver observer(2);
  const SolveSummary first =
      RunSolve(halted->model, halted->net, halted->solver, {.tolerance = 1e-4}, &observer);
  EXPECT_EQ(first.outcome, SolveOutcome::Halted);
  EXPECT_EQ(first.iterations, 2);
  EXPECT_EQ(observer.phases.size(), 8u);              // four steps for each of two iterations
  EXPECT_EQ(observer.progress, std::vector<int>{1});  // the halted iteration shows nothing

  // Continuing from the halted state reaches the very same flows, bit for bit.
  const SolveSummary rest =
      RunSolve(halted->model, halted->net, halted->solver, {.tolerance = 1e-4});
  EXPECT_EQ(rest.outcome, SolveOutcome::Converged);
  // The count carries on from the halted run, so the continued run reports the total, its first
  // two iterations included.
  EXPECT_EQ(rest.iterations, converged.iterations);
  EXPECT_EQ(halted->solver.ItemFlow, whole->solver.ItemFlow);
  EXPECT_EQ(halted->solver.NodeHead, whole->solver.NodeHead);
}

TEST(RunSolve, TheIterationLimitEndsARunNotConvergedAndNamesTheWorstNode) {
  auto f = Line();
  // R1 and R2 hold A and C, which leaves B as the node named for the imbalance.
  const SolveSummary s =
      RunSolve(f->model, f->net, f->solver, {.tolerance = 1e-12, .maxIterations = 2});
  EXPECT_EQ(s.outcome, SolveOutcome::NotConverged);
  EXPECT_EQ(s.iterations, 2);
  const SolveMessage m = SolveOutcomeMessage(s, f->model, f->net);
  EXPECT_EQ(m.text, "NOT CONVERGED");
  EXPECT_EQ(m.where, "AT NODE B");
}

TEST(RunSolve, ASingularSystemIsWordedWithItsNode) {
  SolverFixture f;
  f.PipeLine(40, 10, 6, 500);
  // X and Y are joined to each other but to no inlet or outlet, so nothing fixes their pressure
  // level and the equations have no single solution.
  f.Pipe("P3", "X", "Y", 6, 500);
  for (const char* n : {"A", "B", "C", "X", "Y"}) f.NodeRecord(n);
  ASSERT_EQ(f.Prepare(), "");
  const SolveSummary s = RunSolve(f.model, f.net, f.solver, {});
  EXPECT_EQ(s.outcome, SolveOutcome::Singular);
  const SolveMessage m = SolveOutcomeMessage(s, f.model, f.net);
  EXPECT_EQ(m.text, "SINGULAR SYSTEM");
  EXPECT_EQ(m.where, "AT NODE Y");
  EXPECT_EQ(m.kind, "node");
  EXPECT_EQ(m.name, "Y");
}

}  // namespace
}  // namespace vorta
