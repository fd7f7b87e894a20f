// The symmetric positive definite system of the junctions' heads that each iteration of the
// global gradient method solves, A H = F, by a sparse LDL^T factorisation (Eigen's
// SimplicialLDLT, its steps taken with each row's pattern found once where the factor is not
// huge). The fill-reducing ordering (approximate minimum degree) and the symbolic analysis are
// made once for a network's shape; the rows are numbered in that order from the start, so that
// each iteration only adds its coefficients into the fixed pattern, factorises numerically and
// solves, without copying or allocating the matrix again.
//
// A link between two junctions has one off-diagonal entry (parallel links share theirs); a link
// to a reservoir or tank adds only to its junction's diagonal and right-hand side.
#pragma once

#include <memory>
#include <vector>

#include "core/network/network.h"

namespace vorta::hydraulics {

class NodeSystem {
 public:
  NodeSystem();
  ~NodeSystem();
  NodeSystem(NodeSystem&&) noexcept;
  NodeSystem& operator=(NodeSystem&&) noexcept;

  // Orders and analyses the system of the nodes whose `fixed` is 0, linked by the links
  // from[k]-to[k].
  void Analyse(const std::vector<std::uint8_t>& fixed, const std::vector<ElementId>& from,
               const std::vector<ElementId>& to);

  // True when this system was analysed for these nodes and link ends.
  bool Fits(const std::vector<std::uint8_t>& fixed, const std::vector<ElementId>& from,
            const std::vector<ElementId>& to) const;

  int Rows() const { return rows_; }
  // The row of a node, -1 for a fixed-grade node.
  int RowOf(ElementId node) const { return rowOf_[node]; }
  ElementId NodeOf(int row) const { return nodeOf_[row]; }

  // Sets every coefficient and right-hand side to 0.
  void Clear();
  void AddDiagonal(int row, double value) { values_[diagonalSlot_[row]] += value; }
  // Adds to the off-diagonal entry of link k (nothing unless both its ends are junctions).
  void AddOffDiagonal(ElementId k, double value) {
    if (const int s = offDiagonalSlot_[k]; s >= 0) values_[s] += value;
  }
  double& Rhs(int row) { return rhs_[row]; }

  // Factorises and solves. Returns -1 when done (heads in Head()), else the row whose pivot was
  // not positive: the system is singular there.
  int FactoriseAndSolve();
  double Head(int row) const { return solution_[row]; }

 private:
  struct Factor;
  int EigenFactoriseAndSolve();  // a factor too large to keep its rows' patterns
  int rows_ = 0;
  std::vector<int> rowOf_;
  std::vector<ElementId> nodeOf_;
  std::vector<int> diagonalSlot_, offDiagonalSlot_;
  std::vector<ElementId> from_, to_;
  std::vector<std::uint8_t> fixed_;
  double* values_ = nullptr;  // the matrix's coefficient array (inside factor_)
  std::vector<double> rhs_, solution_;
  std::unique_ptr<Factor> factor_;
};

}  // namespace vorta::hydraulics
