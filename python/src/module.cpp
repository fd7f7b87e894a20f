// The extension module vorta._vorta: the engine's network, solve and edits for Python. The
// package vorta (vorta/__init__.py) re-exports it with the studies and the pandas tables.
#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>

#include "bench_binding.h"
#include "binding_error.h"
#include "network_binding.h"
#include "read_binding.h"
#include "solution_binding.h"
#include "solve_binding.h"
#include "study_binding.h"

PYBIND11_MODULE(_vorta, m) {
  m.doc() = "VORTA's network engine (the compiled part of the vorta package).";
  // pybind11 finds NumPy's C interface on the first array it makes, in a function-local static
  // whose initialisation imports NumPy: two threads making their first arrays at once would
  // wait for each other (one for the import, the other, holding the interpreter lock, for the
  // static). It is found here, once, while the module is imported.
  pybind11::array_t<double> first(0);
  vorta::python::RegisterErrorTranslator();
  vorta::python::BindNetwork(m);
  vorta::python::BindReadModel(m);
  vorta::python::BindReadInp(m);
  vorta::python::BindSolution(m);
  vorta::python::BindSolve(m);
  vorta::python::BindStudy(m);
  vorta::python::BindBench(m);
}
