// The Newton method against the linear method on every shipped and test model: where the linear
// method converges, Newton converges to 1e-6 gpm within 15 iterations and its flows agree with the
// linear method's within the linear run's tolerance (0.1 gpm); on the 7 x 8 grid of 97 pipes,
// where the linear method does not converge in 1000 iterations, Newton does in 15.
#include "core/solver/engine_newton.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/compiler/compile_model.h"
#include "core/files/model_file.h"
#include "core/solver/run_solve.h"
#include "core/solver/solve_setup.h"

namespace vorta {
namespace {

struct Solved {
  NetworkModel model;
  CompiledNetwork net;
  SolverState solver;
  SolveSummary summary;
};

// The model loaded, compiled, prepared and solved by `method`; nothing when it cannot be solved.
std::unique_ptr<Solved> SolveFile(const std::string& path, SolveMethod method, double tolerance,
                                  long maxIterations) {
  auto t = std::make_unique<Solved>();
  if (!ReadModelFile(path, t->model).ok() || !CompileNetwork(t->model, t->net, nullptr) ||
      !CheckSolveReady(t->model, t->net) || !InitialiseSolve(t->model, t->net, t->solver))
    return nullptr;
  t->solver.IterationCount = 0;
  t->summary = RunSolve(t->model, t->net, t->solver,
                        {.tolerance = tolerance, .maxIterations = maxIterations, .method = method});
  return t;
}

std::vector<std::string> ModelFiles() {
  std::vector<std::string> files;
  for (const char* folder : {"/examples", "/tests/e2e/models"})
    for (const auto& entry :
         std::filesystem::directory_iterator(std::string(VORTA_SOURCE_DIR) + folder))
      if (entry.path().extension() != ".md") files.push_back(entry.path().string());
  return files;
}

TEST(NewtonMethod, ConvergesWithinFifteenIterationsWhereTheLinearMethodConverges) {
  int compared = 0;
  for (const std::string& file : ModelFiles()) {
    const auto linear = SolveFile(file, SolveMethod::Linear, 0.1, 1000);
    if (!linear) continue;
    const auto newton = SolveFile(file, SolveMethod::Newton, 1e-6, 15);
    ASSERT_TRUE(newton);
    if (linear->summary.outcome != SolveOutcome::Converged) continue;
    ++compared;
    EXPECT_EQ(newton->summary.outcome, SolveOutcome::Converged) << file;
    EXPECT_LE(newton->summary.maxImbalance, 1e-6) << file;
    // The linear method's answer, run on past its stop to where its flows settle: where every
    // flow balances from the first iteration (items in series) it stops before the flows obey
    // the items' laws.
    const auto settled = SolveFile(file, SolveMethod::Linear, 0.0, 1000);
    for (int s = 1; s <= linear->model.EquipmentCount; ++s) {
      EXPECT_NEAR(newton->solver.ItemFlow[s], settled->solver.ItemFlow[s], 0.1)
          << file << " item " << linear->model.EquipmentTable[s].EName;
    }
  }
  EXPECT_GE(compared, 5);
}

TEST(NewtonMethod, ConvergesOnTheGridWhereTheLinearMethodDoesNot) {
  // 97 pipes of 12 in between 56 nodes, fed at one corner at 50 psig against 49.9 psig at the
  // other: low velocities around the pipes' floor flows, where the linear method's flows swing.
  const std::string grid = std::string(VORTA_SOURCE_DIR) + "/tests/e2e/models/GRID78.DAT";
  const auto linear = SolveFile(grid, SolveMethod::Linear, 0.1, 1000);
  ASSERT_TRUE(linear);
  ASSERT_EQ(linear->net.NonIoItemCount, 97);
  EXPECT_EQ(linear->summary.outcome, SolveOutcome::NotConverged);
  const auto newton = SolveFile(grid, SolveMethod::Newton, 1e-6, 15);
  EXPECT_EQ(newton->summary.outcome, SolveOutcome::Converged);
  EXPECT_LE(newton->summary.maxImbalance, 1e-6);
}

TEST(NewtonMethod, ContinuesFromItsLastIterationAndStopsOnTheTolerance) {
  const std::string file = std::string(VORTA_SOURCE_DIR) + "/tests/e2e/models/LOOP.DAT";
  const auto once = SolveFile(file, SolveMethod::Newton, 1e-9, 15);
  auto split = SolveFile(file, SolveMethod::Newton, 1e-9, 2);
  ASSERT_TRUE(once && split);
  EXPECT_EQ(split->summary.outcome, SolveOutcome::NotConverged);
  // A second run on the same state goes on where the first stopped, as Continue Calcs does.
  split->summary =
      RunSolve(split->model, split->net, split->solver,
               {.tolerance = 1e-9, .maxIterations = 15, .method = SolveMethod::Newton});
  EXPECT_EQ(split->summary.outcome, SolveOutcome::Converged);
  EXPECT_EQ(split->summary.iterations, once->summary.iterations);
  for (int s = 1; s <= once->model.EquipmentCount; ++s)
    EXPECT_EQ(split->solver.ItemFlow[s], once->solver.ItemFlow[s]) << s;
}

TEST(NewtonMethod, AnIsolatedPartIsSingular) {
  const std::string file = std::string(VORTA_SOURCE_DIR) + "/tests/e2e/models/ISOLATED.DAT";
  const auto linear = SolveFile(file, SolveMethod::Linear, 0.1, 1000);
  const auto newton = SolveFile(file, SolveMethod::Newton, 0.1, 1000);
  ASSERT_TRUE(linear && newton);
  EXPECT_EQ(linear->summary.outcome, SolveOutcome::Singular);
  EXPECT_EQ(newton->summary.outcome, SolveOutcome::Singular);
}

}  // namespace
}  // namespace vorta
