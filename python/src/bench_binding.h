// The benchmark's yardstick: the engine's own solve timed without Python.
#pragma once

#include <pybind11/pybind11.h>

namespace vorta::python {

void BindBench(pybind11::module_& m);

}  // namespace vorta::python
