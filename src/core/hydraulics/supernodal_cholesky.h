// The supernodal Cholesky factorisation (CHOLMOD's LL^T, SuiteSparse) of a node system whose
// factor fills in much: the large meshed grids, where the simplicial LDL^T spends nearly all of
// a solve in its column-by-column updates. CHOLMOD gathers the factor's columns into supernodes
// and updates them by dense blocks (blas_on_eigen.cpp computes those blocks with Eigen).
//
// The matrix is given as it lives in the node system: the upper triangle in compressed columns,
// already in its fill-reducing order, each column's rows sorted with the diagonal last. The
// analysis is made once for that pattern; each factorisation reads the current values in place.
//
// Without CHOLMOD in the build (VORTA_HAVE_CHOLMOD unset) Available() is false and the node
// system keeps to its simplicial factorisation.
#pragma once

#include <memory>
#include <vector>

namespace vorta::hydraulics {

class SupernodalCholesky {
 public:
  SupernodalCholesky();
  ~SupernodalCholesky();
  SupernodalCholesky(const SupernodalCholesky&) = delete;
  SupernodalCholesky& operator=(const SupernodalCholesky&) = delete;

  // True when the build has CHOLMOD.
  static bool Available();

  // Analyses the n x n upper triangle columnStart/rows/values (n + 1 column starts); the arrays
  // must stay in place for every later factorisation. Throws std::bad_alloc when memory runs out.
  void Analyse(int n, int* columnStart, int* rows, double* values);

  // Factorises the values as they are now and solves for rhs into x (n values each). Returns -1
  // when done, else the first row whose pivot is not positive: the system is singular there.
  int FactoriseAndSolve(const std::vector<double>& rhs, std::vector<double>& x);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace vorta::hydraulics
