// Network.solve, Network.set and the case runner of the studies: the engine called without the
// interpreter lock, so that networks solve in parallel threads.
#pragma once

#include <pybind11/pybind11.h>

namespace vorta::python {

// Adds solve, set and _solve_case to the class vorta.Network of `m`.
void BindSolve(pybind11::module_& m);

}  // namespace vorta::python
