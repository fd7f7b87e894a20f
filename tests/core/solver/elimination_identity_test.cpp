// The elimination of every iteration agrees to the last bit with the plain Gauss-Jordan
// elimination written out over whole rows (every column from the pivot's on, zeros included):
// on each iteration of a solve of every shipped model, and on seeded random tables of the
// shapes a network gives (sparse, diagonally weighted, entries over many decades, exact zeros,
// rows that must be exchanged) and of shapes it does not (dense, unsymmetric, singular).
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "core/compiler/compile_model.h"
#include "core/files/model_file.h"
#include "core/solver/iteration_control.h"
#include "core/solver/network_matrix.h"
#include "core/solver/solve_setup.h"
#include "core/solver/solver_state.h"

namespace vorta {
namespace {

namespace fs = std::filesystem;

using Table = std::vector<std::vector<float>>;  // 1-based, (n + 1) x (n + 1)

// The whole-row elimination: float entries, every product and difference formed in double and
// stored as a float, the pivot's reciprocal, the multipliers and the right-hand side in double.
// Returns the singular column, or 0.
int WholeRowGaussJordan(int n, Table& a, std::vector<double>& b) {
  for (int k = 1; k <= n; ++k) {
    int row = k;
    double big = std::fabs(static_cast<double>(a[k][k]));
    for (int r = k + 1; r <= n; ++r)
      if (std::fabs(static_cast<double>(a[r][k])) > big) {
        row = r;
        big = std::fabs(static_cast<double>(a[r][k]));
      }
    if (!(big > 0)) return k;
    const double v = 1 / static_cast<double>(a[row][k]);
    if (row != k) {
      for (int c = k; c <= n; ++c) std::swap(a[k][c], a[row][c]);
      std::swap(b[k], b[row]);
    }
    for (int c = k; c <= n; ++c) a[k][c] = static_cast<float>(static_cast<double>(a[k][c]) * v);
    b[k] = b[k] * v;
    for (int r = 1; r <= n; ++r) {
      if (r == k) continue;
      const double f = a[r][k];
      if (f == 0) continue;
      for (int c = k; c <= n; ++c)
        a[r][c] =
            static_cast<float>(static_cast<double>(a[r][c]) - static_cast<double>(a[k][c]) * f);
      b[r] = b[r] - b[k] * f;
    }
  }
  return 0;
}

// NOLINTNEXTLINE(bugprone-suspicious-memory-comparison): the bits are what is compared
bool SameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// Solves the table both ways; the solver's right-hand side must equal the reference's bit for
// bit, and both must find the same singular column. `what` names the case in a failure.
void ExpectIdentical(int n, const Table& table, const std::vector<double>& rhs,
                     const std::string& what) {
  auto s = std::make_unique<SolverState>();
  for (int i = 1; i <= n; ++i) {
    for (int j = 1; j <= n; ++j) s->NodeMatrix[i][j] = table[i][j];
    s->NodeRhs[i] = rhs[i];
  }
  Table a = table;
  std::vector<double> b = rhs;
  const int singular = WholeRowGaussJordan(n, a, b);
  SolveLinearSystem(n, *s);
  ASSERT_EQ(s->SingularFlag == 1 ? s->SingularNode : 0, singular) << what;
  if (singular != 0) return;
  for (int i = 1; i <= n; ++i)
    ASSERT_TRUE(SameBits(s->NodeRhs[i], b[i]))
        << what << ": row " << i << " " << s->NodeRhs[i] << " against " << b[i];
}

std::vector<fs::path> ShippedModels() {
  std::vector<fs::path> models;
  const fs::path top = VORTA_SOURCE_DIR;
  for (const char* dir : {"examples", "tests/e2e/models", "tests/core/check/models"})
    for (const auto& entry : fs::directory_iterator(top / dir))
      if (entry.is_regular_file() && entry.path().extension() != ".md")
        models.push_back(entry.path());
  return models;
}

TEST(EliminationIdentity, EveryIterationOfEveryShippedModel) {
  int solvedModels = 0;
  for (const fs::path& path : ShippedModels()) {
    auto model = std::make_unique<NetworkModel>();
    auto net = std::make_unique<CompiledNetwork>();
    auto solver = std::make_unique<SolverState>();
    if (!ReadModelFile(path.string(), *model).ok()) continue;
    std::vector<CompileNote> notes;
    if (!CompileNetwork(*model, *net, CollectNotes(notes))) continue;
    if (!CheckSolveReady(*model, *net) || !InitialiseSolve(*model, *net, *solver)) continue;
    ++solvedModels;
    const int n = net->InteriorNodeCount;
    Table table(static_cast<std::size_t>(n) + 1,
                std::vector<float>(static_cast<std::size_t>(n) + 1));
    std::vector<double> rhs(static_cast<std::size_t>(n) + 1);
    int iteration = 0;
    bool failed = false;
    const PhaseReport snapshot = [&](IterationPhase phase) {
      if (phase == IterationPhase::Solving) {
        for (int i = 1; i <= n; ++i) {
          for (int j = 1; j <= n; ++j) table[i][j] = solver->NodeMatrix[i][j];
          rhs[i] = solver->NodeRhs[i];
        }
      } else if (phase == IterationPhase::Solved) {
        std::vector<double> b = rhs;
        Table a = table;
        const int singular = WholeRowGaussJordan(n, a, b);
        EXPECT_EQ(solver->SingularFlag == 1 ? solver->SingularNode : 0, singular)
            << path.filename() << " iteration " << iteration;
        if (singular == 0)
          for (int i = 1; i <= n; ++i)
            if (!SameBits(solver->NodeRhs[i], b[i])) {
              ADD_FAILURE() << path.filename() << " iteration " << iteration << " row " << i;
              failed = true;
              return;
            }
      }
    };
    for (iteration = 1; iteration <= 1000 && !failed; ++iteration) {
      if (RunIteration(*model, *net, *solver, snapshot) != IterationOutcome::Done) break;
      if (solver->MaxImbalance <= 1e-3) break;
    }
  }
  EXPECT_GE(solvedModels, 10);
}

// Seeded random tables: `n` nodes, each joined to a few others with conductances of random
// decades (a pipe network's matrix), the diagonal their negative sum less a boundary share;
// some rows scaled so that a row below must be exchanged up, some entries exact zeros.
Table NetworkLikeTable(int n, std::mt19937& rng, bool symmetric) {
  Table a(static_cast<std::size_t>(n) + 1, std::vector<float>(static_cast<std::size_t>(n) + 1));
  std::uniform_int_distribution<int> node(1, n), links(1, 4), decade(-6, 3);
  std::uniform_real_distribution<double> mantissa(1.0, 10.0), unit(0.0, 1.0);
  for (int i = 1; i <= n; ++i) {
    for (int t = links(rng); t > 0; --t) {
      const int j = node(rng);
      if (j == i) continue;
      const float g = static_cast<float>(mantissa(rng) * std::pow(10.0, decade(rng)));
      a[i][j] += g;
      if (symmetric) a[j][i] += g;
    }
  }
  for (int i = 1; i <= n; ++i) {
    double sum = 0;
    for (int j = 1; j <= n; ++j)
      if (j != i) sum += a[i][j];
    a[i][i] = static_cast<float>(-sum - (unit(rng) < 0.2 ? mantissa(rng) : 0.0));
    if (unit(rng) < 0.1) a[i][i] = static_cast<float>(a[i][i] * 1e-4);  // a weak diagonal
  }
  return a;
}

TEST(EliminationIdentity, SeededRandomTables) {
  std::mt19937 rng(20270103);
  std::uniform_real_distribution<double> value(-1e3, 1e3), unit(0.0, 1.0);
  std::uniform_int_distribution<int> size(1, MaxCompiledNodes);
  for (int round = 0; round < 300; ++round) {
    const int n = round < 10 ? round + 1 : size(rng);
    Table a;
    const int shape = round % 4;
    if (shape == 3) {
      // Dense and unsymmetric, with exact zeros and a few huge and tiny entries.
      a.assign(static_cast<std::size_t>(n) + 1,
               std::vector<float>(static_cast<std::size_t>(n) + 1));
      for (int i = 1; i <= n; ++i)
        for (int j = 1; j <= n; ++j) {
          const double u = unit(rng);
          a[i][j] = u < 0.3 ? 0.0f
                            : static_cast<float>(value(rng) * (u > 0.97   ? 1e30
                                                               : u < 0.33 ? 1e-30
                                                                          : 1));
        }
    } else {
      a = NetworkLikeTable(n, rng, shape != 2);
    }
    if (round % 25 == 24 && n > 1) {
      // A singular table: a zero column.
      const int c = 1 + static_cast<int>(unit(rng) * (n - 1));
      for (int i = 1; i <= n; ++i) a[i][c] = 0.0f;
    }
    std::vector<double> b(static_cast<std::size_t>(n) + 1);
    for (int i = 1; i <= n; ++i) b[i] = unit(rng) < 0.2 ? 0.0 : value(rng);
    ExpectIdentical(n, a, b, "round " + std::to_string(round) + " n " + std::to_string(n));
    if (HasFatalFailure()) return;
  }
}

}  // namespace
}  // namespace vorta
