// The extension module vorta._vorta: the engine's network, solve and edits for Python. The
// package vorta (vorta/__init__.py) re-exports it with the studies and the pandas tables.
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
  vorta::python::RegisterErrorTranslator();
  vorta::python::BindNetwork(m);
  vorta::python::BindReadModel(m);
  vorta::python::BindReadInp(m);
  vorta::python::BindSolution(m);
  vorta::python::BindSolve(m);
  vorta::python::BindStudy(m);
  vorta::python::BindBench(m);
}
