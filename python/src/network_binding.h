// vorta.Network: a network read from a file, its names and kinds, copies and pickles.
#pragma once

#include <pybind11/pybind11.h>

namespace vorta::python {

void BindNetwork(pybind11::module_& m);

}  // namespace vorta::python
