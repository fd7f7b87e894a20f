// The one solve entry of a compiled model, and the compile's outcome, as Status values.
#include "core/solver/solve_compiled.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <limits>

#include "support/solver_fixture.h"

namespace vorta {
namespace {

using test::NewFixture;

// R1 at 50 psig on A, two equal pipes through B to R2 at 0 psig on C; all at elevation 0.
std::unique_ptr<test::SolverFixture> Line() {
  auto f = NewFixture();
  f->PipeLine(50, 0, 4, 1000);
  for (const char* node : {"A", "B", "C"}) f->NodeRecord(node);
  return f;
}

TEST(SolveCompiledModel, SolvesAsTheStepsDoAndSaysConverged) {
  auto f = Line();
  f->Compile();
  const SolveResult run = SolveCompiledModel(f->model, f->net, f->solver, {.tolerance = 0.001});
  ASSERT_TRUE(run.status) << StatusText(run.status);
  EXPECT_TRUE(run.iterated);
  EXPECT_EQ(run.summary.outcome, SolveOutcome::Converged);
  // Equal pipes carry the same flow with the same loss: B's head is midway between A's 50 psig
  // and C's 0 (all at one elevation).
  EXPECT_NEAR(f->Head("B"), 25, 0.001);
  EXPECT_NEAR(f->Flow("P1"), f->Flow("P2"), 0.001);

  // The steps by hand, on a fresh copy, give the same bits.
  auto g = Line();
  ASSERT_EQ(g->Prepare(), "");
  ASSERT_TRUE(g->Iterate(0.001, 0));
  EXPECT_EQ(f->Flow("P1"), g->Flow("P1"));
  EXPECT_EQ(f->Head("B"), g->Head("B"));
}

TEST(SolveCompiledModel, RefusedOptionsRunNothing) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  struct Case {
    double tolerance;
    long maxIterations;
    const char* text;
  } cases[] = {
      {0, 100, "THE TOLERANCE MUST BE A POSITIVE NUMBER"},
      {-0.1, 100, "THE TOLERANCE MUST BE A POSITIVE NUMBER"},
      {nan, 100, "THE TOLERANCE MUST BE A POSITIVE NUMBER"},
      {inf, 100, "THE TOLERANCE MUST BE A POSITIVE NUMBER"},
      {1e-310, 100, "THE TOLERANCE MUST BE A POSITIVE NUMBER"},  // subnormal
      {0.1, -1, "THE ITERATION LIMIT MUST BE 1 TO 2147483647"},
      {0.1, static_cast<long>(INT_MAX) + 1, "THE ITERATION LIMIT MUST BE 1 TO 2147483647"},
  };
  for (const Case& c : cases) {
    auto f = Line();
    f->Compile();
    const SolveResult run = SolveCompiledModel(
        f->model, f->net, f->solver, {.tolerance = c.tolerance, .maxIterations = c.maxIterations});
    EXPECT_EQ(run.status.code, StatusCode::OptionRefused) << c.tolerance << " " << c.maxIterations;
    EXPECT_EQ(run.status.text, c.text);
    EXPECT_FALSE(run.iterated);
    EXPECT_EQ(f->solver.IterationCount, 0);
  }
  EXPECT_TRUE(CheckSolveOptions({.tolerance = DBL_MIN, .maxIterations = INT_MAX}));
  EXPECT_TRUE(CheckSolveOptions({.tolerance = 0.1, .maxIterations = 0}));  // no limit
}

// The solve screen's run: the observer sets the tolerance after the start values, a typed
// tolerance of 0 stands (the user halts), and a resumed run goes on from the flows and the
// iteration count the last one left, as one longer run would.
TEST(SolveCompiledModel, AnObserverSetsTheToleranceAndARunResumes) {
  struct Screen : SolveObserver {
    int initialising = 0, initialised = 0, iterations = 0;
    void Initialising() override { ++initialising; }
    void Initialised(SolveOptions& options) override {
      ++initialised;
      options.tolerance = 0;  // as an empty entry gives
    }
    bool KeepGoing() override { return ++iterations % 3 != 0; }  // H held at every third
  };
  auto f = Line();
  f->Compile();
  Screen screen;
  SolveResult run =
      SolveCompiledModel(f->model, f->net, f->solver, {.tolerance = 5, .userHalts = true}, &screen);
  EXPECT_EQ(run.status.code, StatusCode::Halted);
  EXPECT_EQ(f->solver.FlowTolerance, 0);
  EXPECT_EQ(f->solver.IterationCount, 3);
  run = SolveCompiledModel(f->model, f->net, f->solver,
                           {.tolerance = 0, .resume = true, .userHalts = true}, &screen);
  EXPECT_EQ(run.status.code, StatusCode::Halted);
  EXPECT_EQ(f->solver.IterationCount, 6);
  EXPECT_EQ(screen.initialising, 1);
  EXPECT_EQ(screen.initialised, 1);

  // Six iterations in one run give the same bits.
  auto g = Line();
  ASSERT_EQ(g->Prepare(), "");
  g->Iterate(0, 6);
  EXPECT_EQ(f->Flow("P1"), g->Flow("P1"));
  EXPECT_EQ(f->Head("B"), g->Head("B"));

  // Without the user to halt it, a tolerance of 0 set by the observer is refused before the
  // first iteration.
  auto h = Line();
  h->Compile();
  Screen batch;
  run = SolveCompiledModel(h->model, h->net, h->solver, {.tolerance = 5}, &batch);
  EXPECT_EQ(run.status.code, StatusCode::OptionRefused);
  EXPECT_FALSE(run.iterated);
  EXPECT_EQ(h->solver.IterationCount, 0);
}

TEST(SolveCompiledModel, WhatStopsARunIsSaidWithItsPlace) {
  {  // never compiled: the fallback of every front end, said once here
    auto f = Line();
    const SolveResult run = SolveCompiledModel(f->model, f->net, f->solver, {.tolerance = 0.1});
    EXPECT_EQ(run.status.code, StatusCode::NotReady);
    EXPECT_EQ(StatusText(run.status), "MODEL NOT COMPILED");
    EXPECT_FALSE(run.iterated);
  }
  {  // a value out of range: the problem with its detail
    auto f = Line();
    f->model.EquipmentTable[f->Slot("P1")].D1 = 1e-320;
    f->Compile();
    const SolveResult run = SolveCompiledModel(f->model, f->net, f->solver, {.tolerance = 0.1});
    EXPECT_EQ(run.status.code, StatusCode::NotReady);
    EXPECT_EQ(run.status.text, "VALUE OUT OF RANGE IN ITEM P1");
    EXPECT_EQ(StatusText(run.status), "VALUE OUT OF RANGE IN ITEM P1: " + run.status.detail);
    EXPECT_NE(run.status.detail.find("DIAMETER = "), std::string::npos) << run.status.detail;
  }
  {  // one iteration at a tolerance no run reaches: not converged at the only interior node
    auto f = Line();
    f->Compile();
    const SolveResult run =
        SolveCompiledModel(f->model, f->net, f->solver, {.tolerance = 1e-12, .maxIterations = 1});
    EXPECT_EQ(run.status.code, StatusCode::NotConverged);
    EXPECT_TRUE(run.iterated);
    EXPECT_EQ(run.summary.iterations, 1);
    EXPECT_EQ(run.status.text, "NOT CONVERGED");
    EXPECT_EQ(StatusWhere(run.status), "AT NODE B");
    EXPECT_EQ(StatusKind(run.status), "node");
  }
}

TEST(CompileStatus, AFailedCompileSaysItsNoteAndWhatItNames) {
  {
    auto f = NewFixture();
    const Status s = CompileNetwork(f->model, f->net, nullptr);
    EXPECT_EQ(s.code, StatusCode::NotCompiled);
    EXPECT_EQ(s.text, "NO DATA Enter equipment and node data and try to Compile.");
    EXPECT_EQ(s.place, StatusPlace::None);
  }
  {
    auto f = NewFixture();
    f->Water();
    f->Pipe("P1", "A", "B", 4, 100);
    f->Pipe("P2", "B", "C", 4, 100);
    f->InOut("IN2", "A", 10, "X2");
    f->InOut("IN1", "A", 20, "X1");  // a second inlet/outlet on A
    const Status s = CompileNetwork(f->model, f->net, nullptr);
    EXPECT_EQ(s.code, StatusCode::NotCompiled);
    EXPECT_EQ(s.text, "IN/OUTLETS TIED AT NODE A");
    EXPECT_EQ(s.node, "A");
    EXPECT_EQ(StatusKind(s), "node");
  }
  {
    auto f = Line();
    const Status s = CompileNetwork(f->model, f->net, nullptr);
    EXPECT_TRUE(s);
    EXPECT_EQ(s.text, "");
  }
}

}  // namespace
}  // namespace vorta
