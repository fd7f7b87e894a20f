// The OpenMP entry points CHOLMOD calls, run as a team of one on the calling thread
// (serial_openmp.cpp).
#pragma once

extern "C" {
void GOMP_parallel(void (*region)(void*), void* data, unsigned threads, unsigned flags);
int omp_get_num_threads();
int omp_get_thread_num();
}
