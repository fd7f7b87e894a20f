#include "core/hydraulics/node_system.h"

#include <Eigen/OrderingMethods>
#include <Eigen/SparseCholesky>
#include <Eigen/SparseCore>
#include <algorithm>
#include <cmath>

#include "core/hydraulics/supernodal_cholesky.h"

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

constexpr int kMostKnownEntries = 1 << 22;  // entries of L whose row patterns are kept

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
  const Eigen::VectorXi& EliminationTree() const { return this->m_parent; }
  // L's column starts, by the analysis's count of each column.
  const int* ColumnStarts() const { return this->m_matrix.outerIndexPtr(); }
  // The factor's work as the analysis counted it: the sum of each column's entries squared.
  double FactorWork() const {
    double work = 0;
    for (Eigen::Index k = 0; k < this->m_nonZerosPerCol.size(); ++k) {
      const double c = this->m_nonZerosPerCol[k];
      work += c * c;
    }
    return work;
  }
  // Gives back the factor's arrays (another factorisation takes the system).
  void ReleaseFactor() {
    this->m_matrix = CholMatrixType();
    this->m_diag.resize(0);
  }
};

bool TakesSupernodal(Factorisation choice, double work) {
  if (!SupernodalCholesky::Available()) return false;
  if (choice == Factorisation::kChosen) return work >= kSupernodalWork;
  return choice == Factorisation::kSupernodal;
}

}  // namespace

struct NodeSystem::Factor {
  // The upper triangle, rows and columns already in the fill-reducing order: the factorisation
  // then reads it in place (natural ordering, no permuted copy).
  Matrix matrix;
  PreorderedLdlt ldlt;
  // Up to kMostKnownEntries entries of L: L D L^T computed as Eigen's SimplicialLDLT computes
  // it (the same operations in the same order, so the same bits), with the pattern of each row
  // of L found once by the analysis instead of in every factorisation. Row k's entries, in the
  // order of elimination, are rowColumn[rowStart[k] ..] (the column i of L, whose entries so
  // far are lStart[i] .. rowSlot - 1) with rowSlot (where L(k, i) is kept). A larger factor
  // (8 more bytes an entry here) is left to Eigen's own factorisation.
  bool rowsKnown = false;
  std::vector<int> lStart, lRow, rowStart, rowColumn, rowSlot;
  std::vector<double> l, d, y;
  Eigen::Map<Eigen::VectorXd> Rhs(std::vector<double>& v) {
    return Eigen::Map<Eigen::VectorXd>(v.data(), static_cast<Eigen::Index>(v.size()));
  }
};

namespace {

// The symbolic factorisation: Eigen's elimination tree and column counts, and the pattern of each
// row of L in the order Eigen's factorisation visits it (its up-looking traversal of the tree).
void AnalyseRows(const Matrix& upper, const PreorderedLdlt& ldlt, std::vector<int>& lStart,
                 std::vector<int>& lRow, std::vector<int>& rowStart, std::vector<int>& rowColumn,
                 std::vector<int>& rowSlot) {
  const int n = static_cast<int>(upper.rows());
  const Eigen::VectorXi& parent = ldlt.EliminationTree();
  lStart.assign(ldlt.ColumnStarts(), ldlt.ColumnStarts() + n + 1);
  lRow.assign(static_cast<std::size_t>(lStart[n]), 0);
  rowStart.assign(n + 1, 0);
  // Every entry of L is in one row: the rows' patterns hold as many entries as L (one
  // allocation each, not a vector grown and copied by doubling, whose last copies the C library
  // maps and unmaps from the kernel on every analysis).
  rowColumn.clear();
  rowSlot.clear();
  rowColumn.reserve(static_cast<std::size_t>(lStart[n]));
  rowSlot.reserve(static_cast<std::size_t>(lStart[n]));
  std::vector<int> count(n, 0), tags(n, -1), pattern(n);
  const int* outer = upper.outerIndexPtr();
  const int* inner = upper.innerIndexPtr();
  for (int k = 0; k < n; ++k) {
    int top = n;
    tags[k] = k;
    for (int q = outer[k]; q < outer[k + 1]; ++q) {
      int i = inner[q];
      if (i > k) continue;
      int len = 0;
      for (; tags[i] != k; i = parent[i]) {
        pattern[len++] = i;
        tags[i] = k;
      }
      while (len > 0) pattern[--top] = pattern[--len];
    }
    for (; top < n; ++top) {
      const int i = pattern[top];
      const int slot = lStart[i] + count[i]++;
      lRow[slot] = k;
      rowColumn.push_back(i);
      rowSlot.push_back(slot);
    }
    rowStart[k + 1] = static_cast<int>(rowColumn.size());
  }
}

}  // namespace

NodeSystem::NodeSystem() = default;
NodeSystem::~NodeSystem() = default;
NodeSystem::NodeSystem(NodeSystem&&) noexcept = default;
NodeSystem& NodeSystem::operator=(NodeSystem&&) noexcept = default;

bool NodeSystem::Fits(const std::vector<std::uint8_t>& fixed, const std::vector<ElementId>& from,
                      const std::vector<ElementId>& to) const {
  return factor_ && fixed == fixed_ && from == from_ && to == to_;
}

void NodeSystem::Analyse(const std::vector<std::uint8_t>& fixed, const std::vector<ElementId>& from,
                         const std::vector<ElementId>& to, Factorisation choice) {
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
  Factor& f = *factor_;
  f.ldlt.AnalyseInPlace(m);
  supernodal_.reset();
  factorWork_ = f.ldlt.FactorWork();
  if (n > 0 && TakesSupernodal(choice, factorWork_)) {
    f.ldlt.ReleaseFactor();
    f.rowsKnown = false;
    supernodal_ = std::make_unique<SupernodalCholesky>();
    supernodal_->Analyse(n, outer, inner, values_);
    return;
  }
  f.rowsKnown = f.ldlt.ColumnStarts()[n] <= kMostKnownEntries;
  if (!f.rowsKnown) return;
  AnalyseRows(m, f.ldlt, f.lStart, f.lRow, f.rowStart, f.rowColumn, f.rowSlot);
  f.l.assign(f.lRow.size(), 0.0);
  f.d.assign(n, 0.0);
  f.y.assign(n, 0.0);
}

void NodeSystem::Clear() {
  std::fill(values_, values_ + factor_->matrix.nonZeros(), 0.0);
  std::fill(rhs_.begin(), rhs_.end(), 0.0);
}

int NodeSystem::FactoriseAndSolve() {
  if (rows_ == 0) return -1;
  if (supernodal_) {
    if (const int r = supernodal_->FactoriseAndSolve(rhs_, solution_); r >= 0) return r;
    for (int r = 0; r < rows_; ++r)
      if (!std::isfinite(solution_[r])) return r;
    return -1;
  }
  Factor& f = *factor_;
  if (!f.rowsKnown) return EigenFactoriseAndSolve();
  const int n = rows_;
  const int* outer = f.matrix.outerIndexPtr();
  const int* inner = f.matrix.innerIndexPtr();
  const double* a = f.matrix.valuePtr();
  const int* lStart = f.lStart.data();
  const int* lRow = f.lRow.data();
  double* l = f.l.data();
  double* d = f.d.data();
  double* y = f.y.data();  // all 0 between rows

  // Row k of L and D(k): a sparse triangular solve with the rows before it, as Eigen's
  // up-looking LDL^T takes it. The first pivot that is not positive is where the system is
  // singular (a zero pivot stops Eigen's factorisation; the pivots before it are valid).
  for (int k = 0; k < n; ++k) {
    for (int q = outer[k]; q < outer[k + 1]; ++q) y[inner[q]] += a[q];
    double dk = y[k] * 1.0 + 0.0;  // Eigen's shift of the pivot (scale 1, offset 0)
    y[k] = 0.0;
    for (int e = f.rowStart[k]; e < f.rowStart[k + 1]; ++e) {
      const int i = f.rowColumn[e];
      const int slot = f.rowSlot[e];
      const double yi = y[i];
      y[i] = 0.0;
      const double lki = yi / d[i];
      for (int p = lStart[i]; p < slot; ++p) y[lRow[p]] -= l[p] * yi;
      dk -= lki * yi;
      l[slot] = lki;
    }
    d[k] = dk;
    if (!(dk > 0.0)) {
      std::fill(y, y + n, 0.0);
      return k;
    }
  }

  // L z = b, D w = z, L^T x = w, each as Eigen's triangular solves take them.
  double* x = solution_.data();
  std::copy(rhs_.begin(), rhs_.end(), x);
  for (int i = 0; i < n; ++i) {
    const double xi = x[i];
    if (xi == 0.0) continue;
    for (int p = lStart[i]; p < lStart[i + 1]; ++p) x[lRow[p]] -= xi * l[p];
  }
  for (int i = 0; i < n; ++i) x[i] = (1.0 / d[i]) * x[i];
  for (int i = n - 1; i >= 0; --i) {
    double xi = x[i];
    for (int p = lStart[i]; p < lStart[i + 1]; ++p) xi -= l[p] * x[lRow[p]];
    x[i] = xi;
  }
  for (int r = 0; r < n; ++r)
    if (!std::isfinite(solution_[r])) return r;
  return -1;
}

int NodeSystem::EigenFactoriseAndSolve() {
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
