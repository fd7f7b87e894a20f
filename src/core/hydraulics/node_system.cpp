#include "core/hydraulics/node_system.h"

#include <Eigen/OrderingMethods>
#include <Eigen/SparseCholesky>
#include <Eigen/SparseCore>
#include <algorithm>
#include <cmath>

namespace vorta::hydraulics {

struct NodeSystem::Factor {
  // The upper triangle, rows and columns already in the fill-reducing order: the factorisation
  // then reads it in place (natural ordering, no permuted copy).
  Eigen::SparseMatrix<double, Eigen::ColMajor, int> matrix;
  Eigen::SimplicialLDLT<Eigen::SparseMatrix<double, Eigen::ColMajor, int>, Eigen::Upper,
                        Eigen::NaturalOrdering<int>>
      ldlt;
  Eigen::Map<Eigen::VectorXd> Rhs(std::vector<double>& v) {
    return Eigen::Map<Eigen::VectorXd>(v.data(), static_cast<Eigen::Index>(v.size()));
  }
};

NodeSystem::NodeSystem() = default;
NodeSystem::~NodeSystem() = default;
NodeSystem::NodeSystem(NodeSystem&&) noexcept = default;
NodeSystem& NodeSystem::operator=(NodeSystem&&) noexcept = default;

bool NodeSystem::Fits(const std::vector<std::uint8_t>& fixed, const std::vector<ElementId>& from,
                      const std::vector<ElementId>& to) const {
  return factor_ && fixed == fixed_ && from == from_ && to == to_;
}

void NodeSystem::Analyse(const std::vector<std::uint8_t>& fixed, const std::vector<ElementId>& from,
                         const std::vector<ElementId>& to) {
  fixed_ = fixed;
  from_ = from;
  to_ = to;
  const int nodes = static_cast<int>(fixed.size());
  const int links = static_cast<int>(from.size());

  // Junctions in id order first, to order them.
  std::vector<int> compact(nodes, -1);
  int n = 0;
  for (int i = 0; i < nodes; ++i)
    if (!fixed[i]) compact[i] = n++;
  rows_ = n;

  // The junction graph's pattern, both triangles, for the ordering.
  std::vector<Eigen::Triplet<double, int>> entries;
  entries.reserve(static_cast<std::size_t>(n) + 2 * static_cast<std::size_t>(links));
  for (int i = 0; i < n; ++i) entries.emplace_back(i, i, 1.0);
  for (int k = 0; k < links; ++k) {
    const int a = compact[from[k]], b = compact[to[k]];
    if (a < 0 || b < 0) continue;
    entries.emplace_back(a, b, 1.0);
    entries.emplace_back(b, a, 1.0);
  }
  std::vector<int> order(n);  // order[compact] = row
  {
    Eigen::SparseMatrix<double, Eigen::ColMajor, int> pattern(n, n);
    pattern.setFromTriplets(entries.begin(), entries.end());
    Eigen::PermutationMatrix<Eigen::Dynamic, Eigen::Dynamic, int> perm;
    Eigen::AMDOrdering<int> amd;
    amd(pattern, perm);
    // perm.indices()[new] = old, as Eigen's own Cholesky reads it.
    for (int r = 0; r < n; ++r) order[perm.indices()[r]] = r;
  }

  rowOf_.assign(nodes, -1);
  nodeOf_.assign(n, kNone);
  for (int i = 0; i < nodes; ++i)
    if (compact[i] >= 0) {
      rowOf_[i] = order[compact[i]];
      nodeOf_[rowOf_[i]] = i;
    }

  // The upper triangle in the new order.
  entries.clear();
  for (int r = 0; r < n; ++r) entries.emplace_back(r, r, 0.0);
  for (int k = 0; k < links; ++k) {
    const int a = rowOf_[from[k]], b = rowOf_[to[k]];
    if (a < 0 || b < 0) continue;
    entries.emplace_back(std::min(a, b), std::max(a, b), 0.0);
  }
  factor_ = std::make_unique<Factor>();
  Eigen::SparseMatrix<double, Eigen::ColMajor, int>& m = factor_->matrix;
  m.resize(n, n);
  m.setFromTriplets(entries.begin(), entries.end());
  m.makeCompressed();
  std::vector<Eigen::Triplet<double, int>>().swap(entries);

  // Where each coefficient lives in the matrix's value array.
  const int* outer = m.outerIndexPtr();
  const int* inner = m.innerIndexPtr();
  auto slot = [&](int row, int col) {
    const int* begin = inner + outer[col];
    const int* end = inner + outer[col + 1];
    return static_cast<int>(std::lower_bound(begin, end, row) - inner);
  };
  diagonalSlot_.resize(n);
  for (int r = 0; r < n; ++r) diagonalSlot_[r] = slot(r, r);
  offDiagonalSlot_.assign(links, -1);
  for (int k = 0; k < links; ++k) {
    const int a = rowOf_[from[k]], b = rowOf_[to[k]];
    if (a < 0 || b < 0) continue;
    offDiagonalSlot_[k] = slot(std::min(a, b), std::max(a, b));
  }
  values_ = m.valuePtr();
  rhs_.assign(n, 0.0);
  solution_.assign(n, 0.0);
  factor_->ldlt.analyzePattern(m);
}

void NodeSystem::Clear() {
  std::fill(values_, values_ + factor_->matrix.nonZeros(), 0.0);
  std::fill(rhs_.begin(), rhs_.end(), 0.0);
}

int NodeSystem::FactoriseAndSolve() {
  if (rows_ == 0) return -1;
  Factor& f = *factor_;
  f.ldlt.factorize(f.matrix);
  // The first pivot that is not positive is where the system is singular (a zero pivot stops
  // the factorisation; the pivots before it are valid).
  const Eigen::VectorXd& d = f.ldlt.vectorD();
  for (int r = 0; r < rows_; ++r)
    if (!(d[r] > 0.0)) return r;
  if (f.ldlt.info() != Eigen::Success) return rows_ - 1;
  Eigen::Map<Eigen::VectorXd> x(solution_.data(), rows_);
  x = f.ldlt.solve(f.Rhs(rhs_));
  for (int r = 0; r < rows_; ++r)
    if (!std::isfinite(solution_[r])) return r;
  return -1;
}

}  // namespace vorta::hydraulics
