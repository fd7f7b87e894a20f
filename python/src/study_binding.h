// Network._run_cases: the cases of one chunk of a study, solved in C++ with the interpreter lock
// released for the whole chunk, each case's figures taken from its solution as it is made.
#pragma once

#include <pybind11/pybind11.h>

namespace vorta::python {

void BindStudy(pybind11::module_& m);

}  // namespace vorta::python
