// The node system's two factorisations on the same systems: Eigen's simplicial LDL^T and
// CHOLMOD's supernodal LL^T (with Eigen's dense kernels) give the same heads on a meshed grid and
// on a real network, stop at the same row where a system is singular, and the system chooses the
// supernodal one by its factor's work (a large grid) and not for a real network.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/hydraulics/node_system.h"
#include "core/hydraulics/supernodal_cholesky.h"
#include "core/network/inp_reader.h"

namespace vorta::hydraulics {
namespace {

struct Shape {
  std::vector<std::uint8_t> fixed;
  std::vector<ElementId> from, to;
};

// A side x side grid of junctions, each linked to its right and lower neighbours, node 0 a
// reservoir linked to the first junction.
Shape Grid(int side) {
  Shape s;
  s.fixed.assign(1 + side * side, 0);
  s.fixed[0] = 1;
  const auto at = [side](int r, int c) { return 1 + r * side + c; };
  s.from.push_back(0);
  s.to.push_back(at(0, 0));
  for (int r = 0; r < side; ++r)
    for (int c = 0; c < side; ++c) {
      if (c + 1 < side) {
        s.from.push_back(at(r, c));
        s.to.push_back(at(r, c + 1));
      }
      if (r + 1 < side) {
        s.from.push_back(at(r, c));
        s.to.push_back(at(r + 1, c));
      }
    }
  return s;
}

Shape OfNetwork(const std::string& file) {
  const InpReadResult read = ReadInpFile(std::string(VORTA_SOURCE_DIR) + "/tests/networks/" + file);
  Shape s;
  for (const NetworkNode& n : read.network.nodes) s.fixed.push_back(n.kind != NodeKind::Junction);
  for (const Link& l : read.network.links) {
    s.from.push_back(l.from);
    s.to.push_back(l.to);
  }
  return s;
}

// Each link's coefficient varies from link to link (as the pipes' do); a fixed-grade node at
// 100 feeds its junctions, every junction draws a little. The links of node `cut` (kNone: none)
// conduct nothing: its row is all zeros, the system singular there and nowhere else.
void Assemble(NodeSystem& s, const Shape& shape, ElementId cut) {
  s.Clear();
  for (ElementId k = 0; k < static_cast<ElementId>(shape.from.size()); ++k) {
    const bool dead = shape.from[k] == cut || shape.to[k] == cut;
    const double c = dead ? 0.0 : 1.0 + static_cast<double>((k * 7919) % 1000) / 250.0;
    const int a = s.RowOf(shape.from[k]), b = s.RowOf(shape.to[k]);
    if (a >= 0) s.AddDiagonal(a, c);
    if (b >= 0) s.AddDiagonal(b, c);
    s.AddOffDiagonal(k, -c);
    if (a < 0 && b >= 0) s.Rhs(b) += 100 * c;
    if (b < 0 && a >= 0) s.Rhs(a) += 100 * c;
  }
  for (int r = 0; r < s.Rows(); ++r) s.Rhs(r) -= 0.01;
}

struct Outcome {
  int row = 0;                 // the factorisation's answer: -1, or the singular row
  ElementId singular = kNone;  // the node of that row
  std::vector<double> heads;   // by node id
};

Outcome Factorise(const Shape& shape, Factorisation kind, ElementId cut = kNone) {
  NodeSystem s;
  s.Analyse(shape.fixed, shape.from, shape.to, kind);
  EXPECT_EQ(s.Supernodal(), kind == Factorisation::kSupernodal);
  Assemble(s, shape, cut);
  Outcome o;
  o.row = s.FactoriseAndSolve();
  o.heads.assign(shape.fixed.size(), 0.0);
  if (o.row >= 0) {
    o.singular = s.NodeOf(o.row);
  } else {
    for (int r = 0; r < s.Rows(); ++r) o.heads[s.NodeOf(r)] = s.Head(r);
  }
  return o;
}

// A junction whose links can all be cut without parting the others from their source: the
// grid's far corner, or a network's first dead-end junction.
ElementId Cuttable(const Shape& shape) {
  std::vector<int> links(shape.fixed.size(), 0);
  for (std::size_t k = 0; k < shape.from.size(); ++k) {
    ++links[shape.from[k]];
    ++links[shape.to[k]];
  }
  ElementId last = kNone;
  for (ElementId i = 0; i < static_cast<ElementId>(links.size()); ++i) {
    if (shape.fixed[i]) continue;
    if (links[i] == 1) return i;
    last = i;
  }
  return last;  // the grid's corner (side x side), linked to two neighbours
}

class BothFactorisations : public ::testing::TestWithParam<std::string> {
 protected:
  void SetUp() override {
    if (!SupernodalCholesky::Available()) GTEST_SKIP() << "built without CHOLMOD";
  }
};

Shape ShapeOf(const std::string& name) { return name == "grid" ? Grid(60) : OfNetwork(name); }

TEST_P(BothFactorisations, GiveTheSameHeads) {
  const Shape shape = ShapeOf(GetParam());
  const Outcome a = Factorise(shape, Factorisation::kSimplicial);
  const Outcome b = Factorise(shape, Factorisation::kSupernodal);
  ASSERT_EQ(a.row, -1);
  ASSERT_EQ(b.row, -1);
  for (std::size_t i = 0; i < a.heads.size(); ++i)
    EXPECT_NEAR(a.heads[i], b.heads[i], 1e-9 * std::fabs(a.heads[i])) << i;
}

TEST_P(BothFactorisations, StopAtTheSameSingularJunction) {
  const Shape shape = ShapeOf(GetParam());
  const ElementId cut = Cuttable(shape);
  ASSERT_NE(cut, kNone);
  const Outcome a = Factorise(shape, Factorisation::kSimplicial, cut);
  const Outcome b = Factorise(shape, Factorisation::kSupernodal, cut);
  EXPECT_EQ(a.singular, cut);
  EXPECT_EQ(b.singular, cut);
  EXPECT_EQ(a.row, b.row);
}

INSTANTIATE_TEST_SUITE_P(Systems, BothFactorisations,
                         ::testing::Values("grid", "Net3.inp", "Net6.inp"),
                         [](const ::testing::TestParamInfo<std::string>& tested) {
                           const std::string& name = tested.param;
                           return name.substr(0, name.find('.'));
                         });

TEST(NodeSystemChoice, SupernodalForALargeGridOnlyWhenItPays) {
  if (!SupernodalCholesky::Available()) GTEST_SKIP() << "built without CHOLMOD";
  NodeSystem grid;
  const Shape large = Grid(250);  // 62,500 junctions: a factor of some 2e8 multiply-adds
  grid.Analyse(large.fixed, large.from, large.to);
  EXPECT_GT(grid.FactorWork(), kSupernodalWork);
  EXPECT_TRUE(grid.Supernodal());

  const Shape small = Grid(60);
  NodeSystem few;
  few.Analyse(small.fixed, small.from, small.to);
  EXPECT_LT(few.FactorWork(), kSupernodalWork);
  EXPECT_FALSE(few.Supernodal());

  const Shape net6 = OfNetwork("Net6.inp");  // 3,323 junctions, nearly a tree
  NodeSystem real;
  real.Analyse(net6.fixed, net6.from, net6.to);
  EXPECT_FALSE(real.Supernodal());
}

}  // namespace
}  // namespace vorta::hydraulics
