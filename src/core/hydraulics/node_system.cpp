#include "core/hydraulics/node_system.h"

#include <Eigen/OrderingMethods>
#include <Eigen/SparseCholesky>
#include <Eigen/SparseCore>
#include <algorithm>
#include <cmath>

namespace vorta::hydraulics {

namespace {

// Sorts a node's few neighbours (a junction has two or three, rarely more than six) by
// insertion: std::sort's set-up costs more than the sorting on ranges this short.
void SortFew(int* first, int* last) {
  if (last - first > 16) return std::sort(first, last);
  for (int* i = first + 1; i < last; ++i) {
    const int v = *i;
    int* j = i;
    for (; j > first && *(j - 1) > v; --j) *j = *(j - 1);
    *j = v;
  }
}

using Matrix = Eigen::SparseMatrix<double, Eigen::ColMajor, int>;

// Eigen's LDL^T of a matrix whose upper triangle is already in its fill-reducing order. Eigen
// factorises such a matrix in place; its analysis, though, copies it once more on the way to the
// symbolic factorisation, which this analysis skips.
class PreorderedLdlt
    : public Eigen::SimplicialLDLT<Matrix, Eigen::Upper, Eigen::NaturalOrdering<int>> {
 public:
  void AnalyseInPlace(const Matrix& upper) {
    this->m_Pinv.resize(0);
    this->m_P.resize(0);
    this->analyzePattern_preordered(upper, true);
  }
};

}  // namespace

struct NodeSystem::Factor {
  // The upper triangle, rows and columns already in the fill-reducing order: the factorisation
  // then reads it in place (natural ordering, no permuted copy).
  Matrix matrix;
  PreorderedLdlt ldlt;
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

  // The junctions, numbered in id order, and each one's distinct junction neighbours (parallel
  // links are one entry of the matrix).
  std::vector<int> compact(nodes, -1);
  int n = 0;
  for (int i = 0; i < nodes; ++i)
    if (!fixed[i]) compact[i] = n++;
  rows_ = n;
  std::vector<int> start(n + 1, 0);
  for (int k = 0; k < links; ++k) {
    const int a = compact[from[k]], b = compact[to[k]];
    if (a < 0 || b < 0 || a == b) continue;
    ++start[a + 1];
    ++start[b + 1];
  }
  for (int i = 0; i < n; ++i) start[i + 1] += start[i];
  std::vector<int> adjacent(start[n]);
  {
    std::vector<int> fill(start.begin(), start.end() - 1);
    for (int k = 0; k < links; ++k) {
      const int a = compact[from[k]], b = compact[to[k]];
      if (a < 0 || b < 0 || a == b) continue;
      adjacent[fill[a]++] = b;
      adjacent[fill[b]++] = a;
    }
  }
  std::vector<int> degree(n);
  {
    int out = 0;
    for (int i = 0; i < n; ++i) {
      const int begin = start[i], end = start[i + 1];
      SortFew(adjacent.data() + begin, adjacent.data() + end);
      const int first = out;
      for (int p = begin; p < end; ++p)
        if (p == begin || adjacent[p] != adjacent[p - 1]) adjacent[out++] = adjacent[p];
      start[i] = first;
      degree[i] = out - first;
    }
    start[n] = out;
    adjacent.resize(out);
  }
  // start[i] .. start[i] + degree[i] are i's neighbours (start[i + 1] is not its end here).
  std::vector<int> count(degree);

  // Dead ends first: a junction with at most one neighbour left is eliminated without fill,
  // so these go first in the order of their pruning; the approximate minimum degree ordering
  // (Eigen's AMD) orders the core that remains.
  std::vector<int> order(n, -1);  // order[compact] = row
  int next = 0;
  {
    std::vector<int> stack;
    for (int i = 0; i < n; ++i)
      if (count[i] <= 1) stack.push_back(i);
    while (!stack.empty()) {
      const int i = stack.back();
      stack.pop_back();
      if (order[i] >= 0) continue;
      order[i] = next++;
      for (int p = start[i]; p < start[i] + degree[i]; ++p) {
        const int j = adjacent[p];
        if (order[j] >= 0) continue;
        if (--count[j] <= 1) stack.push_back(j);
      }
    }
  }
  const int core = n - next;
  if (core > 0) {
    std::vector<int> coreOf(n, -1), coreNode(core);
    int c = 0;
    for (int i = 0; i < n; ++i)
      if (order[i] < 0) {
        coreOf[i] = c;
        coreNode[c++] = i;
      }
    // The core's full pattern with its diagonal, as the ordering wants it.
    Eigen::SparseMatrix<double, Eigen::ColMajor, int> pattern(core, core);
    int nnz = 0;
    for (int v = 0; v < core; ++v) {
      const int i = coreNode[v];
      nnz += 1;
      for (int p = start[i]; p < start[i] + degree[i]; ++p) nnz += coreOf[adjacent[p]] >= 0;
    }
    pattern.resizeNonZeros(nnz);
    int* outer = pattern.outerIndexPtr();
    int* inner = pattern.innerIndexPtr();
    int q = 0;
    for (int v = 0; v < core; ++v) {
      outer[v] = q;
      const int i = coreNode[v];
      bool diagonal = false;
      for (int p = start[i]; p < start[i] + degree[i]; ++p) {
        const int w = coreOf[adjacent[p]];
        if (w < 0) continue;
        if (!diagonal && w > v) {
          inner[q++] = v;
          diagonal = true;
        }
        inner[q++] = w;
      }
      if (!diagonal) inner[q++] = v;
    }
    outer[core] = q;
    std::fill(pattern.valuePtr(), pattern.valuePtr() + nnz, 1.0);
    Eigen::PermutationMatrix<Eigen::Dynamic, Eigen::Dynamic, int> perm;
    Eigen::internal::minimum_degree_ordering(pattern, perm);
    // perm.indices()[new] = old, as Eigen's own Cholesky reads it.
    for (int r = 0; r < core; ++r) order[coreNode[perm.indices()[r]]] = next + r;
  }

  rowOf_.assign(nodes, -1);
  nodeOf_.assign(n, kNone);
  for (int i = 0; i < nodes; ++i)
    if (compact[i] >= 0) {
      rowOf_[i] = order[compact[i]];
      nodeOf_[rowOf_[i]] = i;
    }

  // The upper triangle in that order: column r holds the rows of r's neighbours before it, and
  // r itself last.
  factor_ = std::make_unique<Factor>();
  Eigen::SparseMatrix<double, Eigen::ColMajor, int>& m = factor_->matrix;
  m.resize(n, n);
  std::vector<int> columnStart(n + 1, 0);
  for (int i = 0; i < n; ++i) {
    const int r = order[i];
    int below = 1;
    for (int p = start[i]; p < start[i] + degree[i]; ++p) below += order[adjacent[p]] < r;
    columnStart[r + 1] = below;
  }
  for (int r = 0; r < n; ++r) columnStart[r + 1] += columnStart[r];
  m.resizeNonZeros(columnStart[n]);
  int* outer = m.outerIndexPtr();
  int* inner = m.innerIndexPtr();
  std::copy(columnStart.begin(), columnStart.end(), outer);
  for (int i = 0; i < n; ++i) {
    const int r = order[i];
    int q = outer[r];
    for (int p = start[i]; p < start[i] + degree[i]; ++p)
      if (const int rr = order[adjacent[p]]; rr < r) inner[q++] = rr;
    SortFew(inner + outer[r], inner + q);
    inner[q] = r;
  }
  std::fill(m.valuePtr(), m.valuePtr() + m.nonZeros(), 0.0);

  // Where each coefficient lives in the matrix's value array.
  diagonalSlot_.resize(n);
  for (int r = 0; r < n; ++r) diagonalSlot_[r] = outer[r + 1] - 1;
  offDiagonalSlot_.assign(links, -1);
  for (int k = 0; k < links; ++k) {
    const int a = rowOf_[from[k]], b = rowOf_[to[k]];
    if (a < 0 || b < 0 || a == b) continue;
    const int row = std::min(a, b), col = std::max(a, b);
    offDiagonalSlot_[k] =
        static_cast<int>(std::lower_bound(inner + outer[col], inner + outer[col + 1], row) - inner);
  }
  values_ = m.valuePtr();
  rhs_.assign(n, 0.0);
  solution_.assign(n, 0.0);
  factor_->ldlt.AnalyseInPlace(m);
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
