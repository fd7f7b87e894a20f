#include "core/hydraulics/supernodal_cholesky.h"

#include <algorithm>
#include <new>
#include <stdexcept>

#ifdef VORTA_HAVE_CHOLMOD
#include <cholmod.h>

#include "core/hydraulics/blas_on_eigen.h"
#include "core/hydraulics/serial_openmp.h"

#endif

namespace vorta::hydraulics {

#ifdef VORTA_HAVE_CHOLMOD

namespace {

// The kernels of blas_on_eigen.cpp and the OpenMP entry points of serial_openmp.cpp, named here
// so that a static link takes them from the engine for CHOLMOD's calls.
[[gnu::used]] const void* const kEntryPoints[] = {
    reinterpret_cast<const void*>(&dgemm_),
    reinterpret_cast<const void*>(&dsyrk_),
    reinterpret_cast<const void*>(&dtrsm_),
    reinterpret_cast<const void*>(&dpotrf_),
    reinterpret_cast<const void*>(&dgemv_),
    reinterpret_cast<const void*>(&dtrsv_),
    reinterpret_cast<const void*>(&zgemm_),
    reinterpret_cast<const void*>(&zgemv_),
    reinterpret_cast<const void*>(&zherk_),
    reinterpret_cast<const void*>(&zpotrf_),
    reinterpret_cast<const void*>(&ztrsm_),
    reinterpret_cast<const void*>(&ztrsv_),
    reinterpret_cast<const void*>(&GOMP_parallel),
    reinterpret_cast<const void*>(&omp_get_num_threads),
    reinterpret_cast<const void*>(&omp_get_thread_num)};

// Throws for a CHOLMOD status that is neither success nor a matrix that is not positive definite.
void Check(const cholmod_common& c) {
  if (c.status == CHOLMOD_OUT_OF_MEMORY) throw std::bad_alloc();
  if (c.status < CHOLMOD_OK) throw std::runtime_error("the sparse factorisation failed");
}

}  // namespace

struct SupernodalCholesky::Impl {
  cholmod_common common{};
  cholmod_sparse matrix{};  // a view of the node system's arrays
  cholmod_factor* factor = nullptr;
  cholmod_dense* x = nullptr;  // CHOLMOD's solution and workspace, kept between solves
  cholmod_dense* y = nullptr;
  cholmod_dense* e = nullptr;
  int n = 0;

  Impl() {
    cholmod_start(&common);
    common.print = 0;  // the engine reports; CHOLMOD prints nothing
    common.supernodal = CHOLMOD_SUPERNODAL;
    common.final_ll = 1;
    common.quick_return_if_not_posdef = 1;
  }
  ~Impl() {
    cholmod_free_dense(&x, &common);
    cholmod_free_dense(&y, &common);
    cholmod_free_dense(&e, &common);
    cholmod_free_factor(&factor, &common);
    cholmod_finish(&common);
  }
  Impl(const Impl&) = delete;
  Impl& operator=(const Impl&) = delete;
};

SupernodalCholesky::SupernodalCholesky() : impl_(std::make_unique<Impl>()) {}
SupernodalCholesky::~SupernodalCholesky() = default;

bool SupernodalCholesky::Available() { return true; }

void SupernodalCholesky::Analyse(int n, int* columnStart, int* rows, double* values) {
  Impl& m = *impl_;
  cholmod_common& c = m.common;
  cholmod_free_factor(&m.factor, &c);
  m.n = n;
  cholmod_sparse& a = m.matrix;
  a.nrow = a.ncol = static_cast<size_t>(n);
  a.nzmax = static_cast<size_t>(columnStart[n]);
  a.p = columnStart;
  a.i = rows;
  a.nz = nullptr;
  a.x = values;
  a.z = nullptr;
  a.stype = 1;  // the upper triangle of a symmetric matrix
  a.itype = CHOLMOD_INT;
  a.xtype = CHOLMOD_REAL;
  a.dtype = CHOLMOD_DOUBLE;
  a.sorted = 1;
  a.packed = 1;

  // The matrix is in its order already: the factor keeps the natural order (no permuted copy
  // at each factorisation), and the symbolic analysis is CHOLMOD's own, step by step: the
  // elimination tree, its postorder, the factor's column counts, then the supernodes.
  m.factor = cholmod_allocate_factor(static_cast<size_t>(n), &c);
  Check(c);
  std::vector<int> parent(n), post(n), first(n), level(n);
  cholmod_etree(&a, parent.data(), &c);
  Check(c);
  cholmod_postorder(parent.data(), static_cast<size_t>(n), nullptr, post.data(), &c);
  Check(c);
  // The column counts read the lower triangle by columns: the transpose of the pattern.
  cholmod_sparse* lower = cholmod_transpose(&a, 0, &c);
  Check(c);
  cholmod_rowcolcounts(lower, nullptr, 0, parent.data(), post.data(), nullptr,
                       static_cast<int*>(m.factor->ColCount), first.data(), level.data(), &c);
  cholmod_free_sparse(&lower, &c);
  Check(c);
  cholmod_super_symbolic(&a, nullptr, parent.data(), m.factor, &c);
  Check(c);
}

int SupernodalCholesky::FactoriseAndSolve(const std::vector<double>& rhs, std::vector<double>& x) {
  Impl& m = *impl_;
  cholmod_common& c = m.common;
  cholmod_factorize(&m.matrix, m.factor, &c);
  if (c.status == CHOLMOD_NOT_POSDEF) return static_cast<int>(m.factor->minor);
  Check(c);
  cholmod_dense b{};
  b.nrow = static_cast<size_t>(m.n);
  b.ncol = 1;
  b.nzmax = b.nrow;
  b.d = b.nrow;
  b.x = const_cast<double*>(rhs.data());  // read only: the right-hand side of the solve
  b.xtype = CHOLMOD_REAL;
  b.dtype = CHOLMOD_DOUBLE;
  cholmod_solve2(CHOLMOD_A, m.factor, &b, nullptr, &m.x, nullptr, &m.y, &m.e, &c);
  Check(c);
  const double* solution = static_cast<const double*>(m.x->x);
  std::copy(solution, solution + m.n, x.begin());
  return -1;
}

#else

struct SupernodalCholesky::Impl {};

SupernodalCholesky::SupernodalCholesky() = default;
SupernodalCholesky::~SupernodalCholesky() = default;

bool SupernodalCholesky::Available() { return false; }

void SupernodalCholesky::Analyse(int, int*, int*, double*) {
  throw std::logic_error("the build has no supernodal factorisation");
}

int SupernodalCholesky::FactoriseAndSolve(const std::vector<double>&, std::vector<double>&) {
  throw std::logic_error("the build has no supernodal factorisation");
}

#endif

}  // namespace vorta::hydraulics
