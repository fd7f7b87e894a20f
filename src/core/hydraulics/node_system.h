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
//
// A system whose factor will take much work (a meshed grid of some hundred thousand junctions;
// real networks, nearly trees, fill in little) is factorised by CHOLMOD's supernodal Cholesky
// instead (supernodal_cholesky.h), on the same matrix in the same order: the symbolic analysis
// counts the factor's entries column by column, and above kSupernodalWork multiply-adds the
// supernodal factorisation is the faster one (measured in docs/ARCHITECTURE.md).
#pragma once

#include <memory>
#include <vector>

#include "core/network/network.h"

namespace vorta::hydraulics {

class SupernodalCholesky;

// The factorisation a system gets: chosen by its factor's work (every solve), or one of the two
// by name (the tests compare them on one system).
enum class Factorisation { kChosen, kSimplicial, kSupernodal };

// The factor's work (the sum over its columns of the square of each column's entries below the
// diagonal) from which the supernodal factorisation is the faster.
inline constexpr double kSupernodalWork = 1e8;

class NodeSystem {
 public:
  NodeSystem();
  ~NodeSystem();
  NodeSystem(NodeSystem&&) noexcept;
  NodeSystem& operator=(NodeSystem&&) noexcept;

  // Orders and analyses the system of the nodes whose `fixed` is 0, linked by the links
  // from[k]-to[k].
  void Analyse(const std::vector<std::uint8_t>& fixed, const std::vector<ElementId>& from,
               const std::vector<ElementId>& to, Factorisation choice = Factorisation::kChosen);
  // True when the system is factorised by the supernodal Cholesky.
  bool Supernodal() const { return supernodal_ != nullptr; }
  // The factor's work as the analysis counts it (compared with kSupernodalWork).
  double FactorWork() const { return factorWork_; }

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
  double factorWork_ = 0;
  std::vector<int> rowOf_;
  std::vector<ElementId> nodeOf_;
  std::vector<int> diagonalSlot_, offDiagonalSlot_;
  std::vector<ElementId> from_, to_;
  std::vector<std::uint8_t> fixed_;
  double* values_ = nullptr;  // the matrix's coefficient array (inside factor_)
  std::vector<double> rhs_, solution_;
  std::unique_ptr<Factor> factor_;
  std::unique_ptr<SupernodalCholesky> supernodal_;
};

}  // namespace vorta::hydraulics
