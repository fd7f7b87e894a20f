// The dense kernels of CHOLMOD's supernodal factorisation and solve (supernodal_cholesky.cpp),
// under the BLAS and LAPACK names CHOLMOD calls: dgemm_, dsyrk_, dtrsm_, dpotrf_, dgemv_ and
// dtrsv_, computed by Eigen's blocked and vectorised dense products. Debian's reference BLAS
// computes the same blocks about half as fast (the million-junction grid's factorisation takes
// 3.5 s with it, 1.5 s with these), and a static program has no other BLAS to take. The
// arguments are the Fortran ones (every scalar by address, column-major arrays with their
// leading dimensions). CHOLMOD's complex factorisation names the complex kernels too; the node
// system is real, so they are never called, and stop the program if they ever were (the static
// program then needs no reference BLAS, LAPACK or Fortran runtime at all).
#ifdef VORTA_HAVE_CHOLMOD

#include "core/hydraulics/blas_on_eigen.h"

#include <Eigen/Cholesky>
#include <Eigen/Core>
#include <cstdlib>

namespace {

using Block = Eigen::Map<Eigen::MatrixXd, 0, Eigen::OuterStride<>>;
using ConstBlock = Eigen::Map<const Eigen::MatrixXd, 0, Eigen::OuterStride<>>;
using Vector = Eigen::Map<Eigen::VectorXd, 0, Eigen::InnerStride<>>;
using ConstVector = Eigen::Map<const Eigen::VectorXd, 0, Eigen::InnerStride<>>;

bool Plain(const char* trans) { return *trans == 'N' || *trans == 'n'; }
bool Lower(const char* flag) { return *flag == 'L' || *flag == 'l'; }
bool UnitDiagonal(const char* diag) { return *diag == 'U' || *diag == 'u'; }

// An increment CHOLMOD never passes (it passes 1): the kernels take positive ones only.
int Increment(const int* inc) {
  if (*inc <= 0) std::abort();
  return *inc;
}

// Solves op(A) X = B (left) or X op(A) = B (right) in place for a triangular A.
template <int UpLo, int Diagonal>
void TriangularSolve(bool left, bool transposed, const ConstBlock& a, Block& b) {
  if (transposed) {
    constexpr int Flipped = UpLo == Eigen::Lower ? Eigen::Upper : Eigen::Lower;
    const auto t = a.transpose().template triangularView<Flipped | Diagonal>();
    if (left)
      t.solveInPlace(b);
    else
      t.template solveInPlace<Eigen::OnTheRight>(b);
  } else {
    const auto t = a.template triangularView<UpLo | Diagonal>();
    if (left)
      t.solveInPlace(b);
    else
      t.template solveInPlace<Eigen::OnTheRight>(b);
  }
}

}  // namespace

extern "C" {

// C = alpha op(A) op(B) + beta C; C is m x n, op(A) m x k, op(B) k x n.
void dgemm_(const char* transa, const char* transb, const int* m, const int* n, const int* k,
            const double* alpha, const double* a, const int* lda, const double* b, const int* ldb,
            const double* beta, double* c, const int* ldc) {
  if (*m <= 0 || *n <= 0) return;
  Block cc(c, *m, *n, Eigen::OuterStride<>(*ldc));
  if (*beta == 0.0)
    cc.setZero();
  else if (*beta != 1.0)
    cc *= *beta;
  if (*k <= 0 || *alpha == 0.0) return;
  const bool pa = Plain(transa), pb = Plain(transb);
  const ConstBlock aa(a, pa ? *m : *k, pa ? *k : *m, Eigen::OuterStride<>(*lda));
  const ConstBlock bb(b, pb ? *k : *n, pb ? *n : *k, Eigen::OuterStride<>(*ldb));
  if (pa && pb)
    cc.noalias() += *alpha * aa * bb;
  else if (pa)
    cc.noalias() += *alpha * aa * bb.transpose();
  else if (pb)
    cc.noalias() += *alpha * aa.transpose() * bb;
  else
    cc.noalias() += *alpha * aa.transpose() * bb.transpose();
}

// C = alpha A A^T + beta C (trans "N", A n x k) or alpha A^T A + beta C (A k x n), on the
// triangle uplo of the n x n C.
void dsyrk_(const char* uplo, const char* trans, const int* n, const int* k, const double* alpha,
            const double* a, const int* lda, const double* beta, double* c, const int* ldc) {
  if (*n <= 0) return;
  Block cc(c, *n, *n, Eigen::OuterStride<>(*ldc));
  const bool plain = Plain(trans);
  const ConstBlock aa(a, plain ? *n : *k, plain ? *k : *n, Eigen::OuterStride<>(*lda));
  const bool update = *k > 0 && *alpha != 0.0;
  if (Lower(uplo)) {
    if (*beta == 0.0)
      cc.triangularView<Eigen::Lower>().setZero();
    else if (*beta != 1.0)
      cc.triangularView<Eigen::Lower>() *= *beta;
    if (update && plain) cc.selfadjointView<Eigen::Lower>().rankUpdate(aa, *alpha);
    if (update && !plain) cc.selfadjointView<Eigen::Lower>().rankUpdate(aa.transpose(), *alpha);
  } else {
    if (*beta == 0.0)
      cc.triangularView<Eigen::Upper>().setZero();
    else if (*beta != 1.0)
      cc.triangularView<Eigen::Upper>() *= *beta;
    if (update && plain) cc.selfadjointView<Eigen::Upper>().rankUpdate(aa, *alpha);
    if (update && !plain) cc.selfadjointView<Eigen::Upper>().rankUpdate(aa.transpose(), *alpha);
  }
}

// B = alpha op(A)^-1 B (side "L") or alpha B op(A)^-1 (side "R"); B is m x n, A triangular.
void dtrsm_(const char* side, const char* uplo, const char* transa, const char* diag, const int* m,
            const int* n, const double* alpha, const double* a, const int* lda, double* b,
            const int* ldb) {
  if (*m <= 0 || *n <= 0) return;
  Block bb(b, *m, *n, Eigen::OuterStride<>(*ldb));
  if (*alpha == 0.0) {
    bb.setZero();
    return;
  }
  if (*alpha != 1.0) bb *= *alpha;
  const bool left = Lower(side);  // "L", left: the same letter as lower
  const int size = left ? *m : *n;
  const ConstBlock aa(a, size, size, Eigen::OuterStride<>(*lda));
  const bool transposed = !Plain(transa);
  if (Lower(uplo)) {
    if (UnitDiagonal(diag))
      TriangularSolve<Eigen::Lower, Eigen::UnitDiag>(left, transposed, aa, bb);
    else
      TriangularSolve<Eigen::Lower, 0>(left, transposed, aa, bb);
  } else {
    if (UnitDiagonal(diag))
      TriangularSolve<Eigen::Upper, Eigen::UnitDiag>(left, transposed, aa, bb);
    else
      TriangularSolve<Eigen::Upper, 0>(left, transposed, aa, bb);
  }
}

// The Cholesky factor of the n x n A in place (its triangle uplo); info = 0, or j when the
// leading minor of order j is not positive definite.
void dpotrf_(const char* uplo, const int* n, double* a, const int* lda, int* info) {
  *info = 0;
  if (*n <= 0) return;
  Block aa(a, *n, *n, Eigen::OuterStride<>(*lda));
  const Eigen::Index failed = Lower(uplo)
                                  ? Eigen::internal::llt_inplace<double, Eigen::Lower>::blocked(aa)
                                  : Eigen::internal::llt_inplace<double, Eigen::Upper>::blocked(aa);
  if (failed >= 0) *info = static_cast<int>(failed) + 1;
}

// y = alpha op(A) x + beta y; A is m x n.
void dgemv_(const char* trans, const int* m, const int* n, const double* alpha, const double* a,
            const int* lda, const double* x, const int* incx, const double* beta, double* y,
            const int* incy) {
  if (*m <= 0 || *n <= 0) return;
  const bool plain = Plain(trans);
  const int rows = plain ? *m : *n, columns = plain ? *n : *m;
  Vector yy(y, rows, Eigen::InnerStride<>(Increment(incy)));
  if (*beta == 0.0)
    yy.setZero();
  else if (*beta != 1.0)
    yy *= *beta;
  if (*alpha == 0.0) return;
  const ConstBlock aa(a, *m, *n, Eigen::OuterStride<>(*lda));
  const ConstVector xx(x, columns, Eigen::InnerStride<>(Increment(incx)));
  if (plain)
    yy.noalias() += *alpha * aa * xx;
  else
    yy.noalias() += *alpha * aa.transpose() * xx;
}

// x = op(A)^-1 x for the n x n triangular A.
void dtrsv_(const char* uplo, const char* trans, const char* diag, const int* n, const double* a,
            const int* lda, double* x, const int* incx) {
  if (*n <= 0) return;
  const ConstBlock aa(a, *n, *n, Eigen::OuterStride<>(*lda));
  const int inc = Increment(incx);
  const bool transposed = !Plain(trans);
  const auto solve = [&](Block& v) {
    if (Lower(uplo)) {
      if (UnitDiagonal(diag))
        TriangularSolve<Eigen::Lower, Eigen::UnitDiag>(true, transposed, aa, v);
      else
        TriangularSolve<Eigen::Lower, 0>(true, transposed, aa, v);
    } else {
      if (UnitDiagonal(diag))
        TriangularSolve<Eigen::Upper, Eigen::UnitDiag>(true, transposed, aa, v);
      else
        TriangularSolve<Eigen::Upper, 0>(true, transposed, aa, v);
    }
  };
  if (inc == 1) {
    Block v(x, *n, 1, Eigen::OuterStride<>(*n));
    solve(v);
    return;
  }
  // A vector with gaps between its entries is solved in a packed copy.
  Vector strided(x, *n, Eigen::InnerStride<>(inc));
  Eigen::VectorXd packed = strided;
  Block v(packed.data(), *n, 1, Eigen::OuterStride<>(*n));
  solve(v);
  strided = packed;
}

// The complex kernels: named by CHOLMOD, never called for a real system.
void zgemm_() { std::abort(); }
void zgemv_() { std::abort(); }
void zherk_() { std::abort(); }
void zpotrf_() { std::abort(); }
void ztrsm_() { std::abort(); }
void ztrsv_() { std::abort(); }

}  // extern "C"

#endif
