// CHOLMOD's numeric factorisation (Debian builds it with OpenMP) runs a few of its copying loops
// as parallel regions of a fixed team of four; its dense updates, nearly all of its work, run on
// the calling thread either way, and four threads bought no time on the million-junction grid.
// The engine gives those regions a team of one on the calling thread, through the three entry
// points of GCC's OpenMP runtime that CHOLMOD calls: no thread is started or left spinning beside
// a busy machine's other work, and the static program needs no OpenMP runtime (whose start-up
// every run of the program would pay).
#ifdef VORTA_HAVE_CHOLMOD

#include "core/hydraulics/serial_openmp.h"

extern "C" {

void GOMP_parallel(void (*region)(void*), void* data, unsigned /*threads*/, unsigned /*flags*/) {
  region(data);
}

int omp_get_num_threads() { return 1; }

int omp_get_thread_num() { return 0; }

}  // extern "C"

#endif
