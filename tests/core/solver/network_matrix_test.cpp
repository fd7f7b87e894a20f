#include "core/solver/network_matrix.h"

#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

#include "core/solver/element_equations.h"
#include "support/solver_fixture.h"

namespace vorta {
namespace {

using test::NewFixture;
using test::SolverFixture;

// R1 (50 psig) - P1 - B - P2 - R2 (20 psig): one interior node, a 1 x 1 system.
std::unique_ptr<SolverFixture> OneInteriorNode() {
  auto f = NewFixture();
  f->Water();
  f->InOut("R1", "A", 50);
  f->InOut("R2", "C", 20);
  f->Pipe("P1", "A", "B", 6, 1000);
  f->Pipe("P2", "B", "C", 4, 700);
  for (const char* n : {"A", "B", "C"}) f->NodeRecord(n);
  EXPECT_EQ(f->Prepare(), "");
  return f;
}

TEST(FillNodeMatrix, OneInteriorNodeSolvesBetweenTheBoundaryHeads) {
  auto f = OneInteriorNode();
  SolverState& s = f->solver;
  LineariseItems(f->model, f->net, s);
  FillNodeMatrix(f->model, f->net, s);
  const double g1 = s.Conductance[f->Slot("P1")], g2 = s.Conductance[f->Slot("P2")];
  ASSERT_EQ(f->net.InteriorNodeCount, 1);
  EXPECT_EQ(s.NodeMatrix[1][1], static_cast<float>(-g1 - g2));
  EXPECT_EQ(s.NodeRhs[1], 0 - 50 * g1 - 20 * g2);
  SolveLinearSystem(1, s);
  ASSERT_EQ(s.SingularFlag, 0);
  const double head = s.NodeRhs[1];
  EXPECT_GT(head, 20);
  EXPECT_LT(head, 50);
  // The weighted mean of the boundary heads, to the precision of the 32-bit diagonal.
  EXPECT_NEAR(head, (g1 * 50 + g2 * 20) / (g1 + g2), 50 * 1e-6);
}

TEST(FillNodeMatrix, InletOutletSlotsCarryNoConductance) {
  auto f = NewFixture();
  f->Water();
  f->InOut("R1", "A", 50);
  f->InOut("R2", "C", 20, "B");  // its UpNode names the interior node B
  f->Pipe("P1", "A", "B", 6, 1000);
  f->Pipe("P2", "B", "C", 4, 700);
  for (const char* n : {"A", "B", "C"}) f->NodeRecord(n);
  ASSERT_EQ(f->Prepare(), "");
  ASSERT_EQ(f->net.NodeItemCount[1], 3);
  SolverState& s = f->solver;
  LineariseItems(f->model, f->net, s);
  // Leftovers in the inlet/outlet slots must not reach the matrix.
  for (int slot = f->net.FirstIoItem; slot <= f->model.EquipmentCount; ++slot)
    s.Conductance[slot] = 1e6;
  FillNodeMatrix(f->model, f->net, s);
  const double g1 = s.Conductance[f->Slot("P1")], g2 = s.Conductance[f->Slot("P2")];
  EXPECT_EQ(s.NodeMatrix[1][1], static_cast<float>(-g1 - g2));
  EXPECT_EQ(s.NodeRhs[1], 0 - 50 * g1 - 20 * g2);
}

// R1 - P1 - B - PU1 - D - P2 - R2 with NetFlow at both interior nodes.
TEST(FillNodeMatrix, PumpBetweenInteriorNodesAddsItsBlockPressureTerms) {
  auto f = NewFixture();
  f->Water();
  f->InOut("R1", "A", 10);
  f->InOut("R2", "E", 40);
  f->Pipe("P1", "A", "B", 8, 300);
  f->Pump("PU1", "B", "D", 80, 75, 65, 45, 600);
  f->Pipe("P2", "D", "E", 8, 300);
  f->NodeRecord("A");
  f->NodeRecord("B", 0, 15);
  f->NodeRecord("D", 0, -5);
  f->NodeRecord("E");
  ASSERT_EQ(f->Prepare(), "");
  SolverState& s = f->solver;
  LineariseItems(f->model, f->net, s);
  FillNodeMatrix(f->model, f->net, s);
  const int b = f->NodeNumber("B"), d = f->NodeNumber("D");
  const double g = s.Conductance[f->Slot("PU1")];
  const double g1 = s.Conductance[f->Slot("P1")], g2 = s.Conductance[f->Slot("P2")];
  EXPECT_EQ(s.NodeRhs[b], 15 + 80 * g - s.NodeHead[f->NodeNumber("A")] * g1);
  EXPECT_EQ(s.NodeRhs[d], -5 - 80 * g - s.NodeHead[f->NodeNumber("E")] * g2);
  EXPECT_EQ(s.NodeMatrix[b][d], static_cast<float>(g));
  EXPECT_EQ(s.NodeMatrix[d][b], static_cast<float>(g));
  EXPECT_EQ(s.NodeImbalance[b], -15);
  EXPECT_EQ(s.NodeImbalance[d], 5);
}

TEST(FillNodeMatrix, PumpOnABoundaryNodeMovesItsTermsToTheRightHandSide) {
  auto f = NewFixture();
  f->Water();
  f->InOut("R1", "A", 10);
  f->InOut("R2", "E", 40);
  f->Pump("PU1", "A", "B", 80, 75, 65, 45, 600);  // draws from the boundary node A
  f->Pipe("P1", "B", "D", 8, 300);
  f->Pump("PU2", "D", "E", 30, 28, 25, 18, 600);  // delivers into the boundary node E
  for (const char* n : {"A", "B", "D", "E"}) f->NodeRecord(n);
  ASSERT_EQ(f->Prepare(), "");
  SolverState& s = f->solver;
  LineariseItems(f->model, f->net, s);
  FillNodeMatrix(f->model, f->net, s);
  const double g1 = s.Conductance[f->Slot("PU1")], g2 = s.Conductance[f->Slot("PU2")];
  const double gp = s.Conductance[f->Slot("P1")];
  const double ha = s.NodeHead[f->NodeNumber("A")], he = s.NodeHead[f->NodeNumber("E")];
  // B is PU1's discharge end (code 6), D is PU2's suction end (code 5).
  EXPECT_EQ(s.NodeRhs[f->NodeNumber("B")], 0 - (80 + ha) * g1);
  EXPECT_EQ(s.NodeRhs[f->NodeNumber("D")], 0 - (he - 30) * g2);
  EXPECT_EQ(s.NodeMatrix[f->NodeNumber("B")][f->NodeNumber("B")], static_cast<float>(-g1 - gp));
}

TEST(FillNodeMatrix, ParallelItemsSumTheirConductancesOffTheDiagonal) {
  auto f = NewFixture();
  f->Water();
  f->InOut("R1", "A", 50);
  f->InOut("R2", "D", 20);
  f->Pipe("P1", "A", "B", 8, 500);
  f->Pipe("P2", "B", "C", 6, 900);  // twin mains B-C
  f->Pipe("P3", "B", "C", 4, 900);
  f->Valve("V1", "C", "B", 80);  // and a bypass valve between the same two nodes
  f->Pipe("P4", "C", "D", 8, 500);
  for (const char* n : {"A", "B", "C", "D"}) f->NodeRecord(n);
  ASSERT_EQ(f->Prepare(), "");
  SolverState& s = f->solver;
  LineariseItems(f->model, f->net, s);
  FillNodeMatrix(f->model, f->net, s);
  const int b = f->NodeNumber("B"), c = f->NodeNumber("C");
  const double sum =
      s.Conductance[f->Slot("P2")] + s.Conductance[f->Slot("P3")] + s.Conductance[f->Slot("V1")];
  EXPECT_EQ(s.NodeMatrix[b][c], static_cast<float>(sum));
  EXPECT_EQ(s.NodeMatrix[c][b],
            static_cast<float>(s.Conductance[f->Slot("V1")] + s.Conductance[f->Slot("P2")] +
                               s.Conductance[f->Slot("P3")]));
}

TEST(FillNodeMatrix, EntriesNotSetAreZeroInEveryIteration) {
  auto f = NewFixture();
  f->Water();
  f->InOut("R1", "A", 50);
  f->InOut("R2", "E", 20);
  f->Pipe("P1", "A", "B", 8, 500);
  f->Pipe("P2", "B", "C", 6, 500);
  f->Pipe("P3", "C", "D", 6, 500);
  f->Pipe("P4", "D", "E", 8, 500);
  for (const char* n : {"A", "B", "C", "D", "E"}) f->NodeRecord(n);
  ASSERT_EQ(f->Prepare(), "");
  SolverState& s = f->solver;
  const int b = f->NodeNumber("B"), c = f->NodeNumber("C"), d = f->NodeNumber("D");
  // A finished elimination leaves every entry 0, so the next fill writes only its items'.
  ASSERT_EQ(RunIteration(f->model, f->net, s), IterationOutcome::Done);
  for (const auto& row : s.NodeMatrix)
    for (float entry : row) ASSERT_EQ(entry, 0.0f);
  LineariseItems(f->model, f->net, s);
  FillNodeMatrix(f->model, f->net, s);
  EXPECT_EQ(s.NodeMatrix[b][d], 0.0f);
  EXPECT_EQ(s.NodeMatrix[d][b], 0.0f);
  EXPECT_EQ(s.NodeMatrix[b][c], static_cast<float>(s.Conductance[f->Slot("P2")]));
  // An elimination that stopped at a singular column leaves its values: the fill clears them.
  for (auto& row : s.NodeMatrix) row.fill(7.0f);
  s.SingularFlag = 1;
  FillNodeMatrix(f->model, f->net, s);
  EXPECT_EQ(s.NodeMatrix[b][d], 0.0f);
  EXPECT_EQ(s.NodeMatrix[d][b], 0.0f);
  EXPECT_EQ(s.NodeMatrix[b][c], static_cast<float>(s.Conductance[f->Slot("P2")]));
}

// Hand-made systems for the elimination.
struct SolveCase {
  const char* name;
  int n;
  std::vector<std::vector<float>> a;
  std::vector<double> rhs;
  std::vector<double> solution;  // empty: singular
  int singularNode;
  friend void PrintTo(const SolveCase& c, std::ostream* os) { *os << c.name; }
};

class SolveLinearSystemTest : public ::testing::TestWithParam<SolveCase> {};

TEST_P(SolveLinearSystemTest, SolvesOrReportsTheColumn) {
  const SolveCase& c = GetParam();
  auto s = std::make_unique<SolverState>();
  for (int i = 1; i <= c.n; ++i) {
    for (int j = 1; j <= c.n; ++j) s->NodeMatrix[i][j] = c.a[i - 1][j - 1];
    s->NodeRhs[i] = c.rhs[i - 1];
  }
  SolveLinearSystem(c.n, *s);
  if (c.solution.empty()) {
    EXPECT_EQ(s->SingularFlag, 1);
    EXPECT_EQ(s->SingularNode, c.singularNode);
    return;
  }
  ASSERT_EQ(s->SingularFlag, 0);
  for (int i = 1; i <= c.n; ++i) EXPECT_NEAR(s->NodeRhs[i], c.solution[i - 1], 1e-5) << i;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SolveLinearSystemTest,
    ::testing::Values(
        SolveCase{"Diagonal", 2, {{2, 0}, {0, 4}}, {2, 8}, {1, 2}, 0},
        SolveCase{"NeedsRowExchange", 2, {{0, 1}, {1, 0}}, {3, 5}, {5, 3}, 0},
        SolveCase{
            "ThreeByThree", 3, {{-3, 1, 1}, {1, -2, 1}, {1, 1, -4}}, {-1, 0, -2}, {1, 1, 1}, 0},
        SolveCase{"ZeroColumn", 2, {{1, 0}, {2, 0}}, {1, 2}, {}, 2},
        // An isolated pair: after the first column the second pivot is exactly zero.
        SolveCase{"IsolatedPair", 2, {{-3, 3}, {3, -3}}, {0, 0}, {}, 2}),
    [](const ::testing::TestParamInfo<SolveCase>& tested) { return tested.param.name; });

// Column 2 of these systems is zero below row 1 after the first step, so the elimination stops
// there, and entry (1, 3) shows which row became the first pivot row.
TEST(SolveLinearSystem, OnlyAStrictlyLargerMagnitudeExchangesRows) {
  struct Case {
    float a21, a22;  // row 2 = (a21, a22, 3)
    float firstRow[3];
    float entry13;
  };
  const Case cases[] = {
      {-2, -1, {2, 1, 1}, 0.5f},    // equal magnitudes: row 1 stays
      {-4, -2, {2, 1, 1}, -0.75f},  // row 2 larger: (-4, -2, 3) / -4 = (1, 0.5, -0.75)
  };
  for (const Case& c : cases) {
    auto s = std::make_unique<SolverState>();
    for (int j = 0; j < 3; ++j) s->NodeMatrix[1][j + 1] = c.firstRow[j];
    s->NodeMatrix[2][1] = c.a21;
    s->NodeMatrix[2][2] = c.a22;
    s->NodeMatrix[2][3] = 3;
    s->NodeRhs[1] = 1;
    s->NodeRhs[2] = 2;
    SolveLinearSystem(3, *s);
    EXPECT_EQ(s->SingularFlag, 1);
    EXPECT_EQ(s->SingularNode, 2);
    EXPECT_EQ(s->NodeMatrix[1][1], 0.0f);  // column 1 is eliminated and cleared
    EXPECT_EQ(s->NodeMatrix[2][1], 0.0f);
    EXPECT_EQ(s->NodeMatrix[1][2], 0.5f);
    EXPECT_EQ(s->NodeMatrix[1][3], c.entry13) << c.a21;
  }
}

TEST(SolveLinearSystem, MatrixEntriesAreStoredInSinglePrecision) {
  auto s = std::make_unique<SolverState>();
  s->NodeMatrix[1][1] = 3;
  s->NodeMatrix[1][2] = 1;
  s->NodeMatrix[2][1] = 1;
  s->NodeMatrix[2][2] = 3;
  s->NodeRhs[1] = 1;
  s->NodeRhs[2] = 1;
  SolveLinearSystem(2, *s);
  // The exact solution is 0.25; 1/3 stored as a float (0.33333334) leaves its trace in the
  // 64-bit right-hand side: 2/3 / 2.6666667.
  const double pivot = static_cast<float>(3 - static_cast<double>(static_cast<float>(1.0 / 3)));
  EXPECT_EQ(s->NodeRhs[2], (1 - 1.0 / 3) * (1 / pivot));
  EXPECT_NEAR(s->NodeRhs[2], 0.25, 1e-7);
  EXPECT_NE(s->NodeRhs[2], 0.25);
}

// The elimination written out step by step on its own 1-based tables: float entries, every
// product and difference formed in double and stored back as a float, the pivot's reciprocal,
// the multipliers and the right-hand side in double. The solver must agree to the last bit.
void ReferenceGaussJordan(int n, std::vector<std::vector<float>>& a, std::vector<double>& b) {
  for (int k = 1; k <= n; ++k) {
    int row = k;
    double big = std::fabs(static_cast<double>(a[k][k]));
    for (int r = k + 1; r <= n; ++r)
      if (std::fabs(static_cast<double>(a[r][k])) > big) {
        row = r;
        big = std::fabs(static_cast<double>(a[r][k]));
      }
    ASSERT_GT(big, 0);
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
}

TEST(SolveLinearSystem, AgreesBitForBitWithTheStepByStepElimination) {
  // Conductance-like entries of mixed size; row 3 leads column 1 (a row exchange) and row 4 has
  // a zero in column 1 (a skipped multiplier).
  const std::vector<std::vector<float>> systems[] = {
      {{-0.37f, 0.11f, 0.26f, 0.0f},
       {0.11f, -1.9351f, 0.0f, 1.8251f},
       {0.9f, 0.0f, -3.3f, 0.123456f},
       {0.0f, 1.8251f, 0.123456f, -2.0f}},
      {{-12.5f, 3.0e-3f, 12.497f, 0.0f},
       {3.0e-3f, -0.0071f, 0.0f, 4.1e-3f},
       {12.497f, 0.0f, -12.51f, 1.3e-2f},
       {0.0f, 4.1e-3f, 1.3e-2f, -0.0171f}},
  };
  const std::vector<double> rhs = {0.0, 100.0 / 3, -7.25, 1e-3};
  for (const auto& system : systems) {
    std::vector<std::vector<float>> a(5, std::vector<float>(5, 0.0f));
    std::vector<double> b(5, 0.0);
    auto s = std::make_unique<SolverState>();
    for (int i = 1; i <= 4; ++i) {
      for (int j = 1; j <= 4; ++j) a[i][j] = s->NodeMatrix[i][j] = system[i - 1][j - 1];
      b[i] = s->NodeRhs[i] = rhs[i - 1];
    }
    ReferenceGaussJordan(4, a, b);
    SolveLinearSystem(4, *s);
    ASSERT_EQ(s->SingularFlag, 0);
    for (int i = 1; i <= 4; ++i) {
      EXPECT_EQ(s->NodeRhs[i], b[i]) << i;
      // The eliminated columns are never read again: the solver clears them instead of storing
      // the reference's unit columns, so the next fill finds the matrix 0.
      for (int j = 1; j <= 4; ++j) EXPECT_EQ(s->NodeMatrix[i][j], 0.0f) << i << "," << j;
    }
  }
}

TEST(UpdateFlows, ImbalancesAndInletOutletFlows) {
  auto f = OneInteriorNode();
  SolverState& s = f->solver;
  LineariseItems(f->model, f->net, s);
  FillNodeMatrix(f->model, f->net, s);
  SolveLinearSystem(1, s);
  UpdateFlows(f->model, f->net, s);
  const double q1 = s.ItemFlow[f->Slot("P1")], q2 = s.ItemFlow[f->Slot("P2")];
  EXPECT_EQ(f->Head("B"), s.NodeRhs[1]);
  EXPECT_EQ(f->Imbalance("B"), (q1 + 0) - q2);
  EXPECT_EQ(f->Imbalance("A"), 0 - q1);
  EXPECT_EQ(f->Imbalance("C"), q2 + 0);
  // An inlet/outlet carries the imbalance of its node: + leaving the network.
  EXPECT_EQ(f->Flow("R1"), -q1);
  EXPECT_EQ(f->Flow("R2"), q2);
}

}  // namespace
}  // namespace vorta
