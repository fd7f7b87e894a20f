/*
 * Adds solving and editing to the Python class Network. Each call reads its Python arguments while
 * the interpreter lock is held, then releases it, takes the network's own mutex and runs the
 * engine or the edit. SolveNetwork keeps both guards in an inner block, so errors are raised and
 * arrays built once the interpreter lock is back. BindSolve needs `Network` to be an attribute of
 * the module already.
 */
#include "solve_binding.h"

#include <pybind11/stl.h>

#include <optional>
#include <string>
#include <vector>

#include "binding_error.h"
#include "names.h"
#include "network_edits.h"
#include "network_handle.h"
#include "solution_binding.h"
#include "solve_steps.h"

namespace py = pybind11;

namespace vorta::python {
namespace {

SolutionObject SolveNetwork(std::shared_ptr<NetworkHandle> self, std::optional<double> accuracy,
                            std::optional<int> trials, std::optional<std::string> method) {
  // Refused arguments throw here, before the solver runs. With none given, a model file's network
  // gets 0.1 gpm and 1000 trials, while an .inp network passes the empty optionals on.
  hydraulics::SolveOptions options = OptionsFor(*self, {accuracy, trials, method});
  hydraulics::SolveSummary summary;
  hydraulics::Solution solution;
  {
    // Released before the mutex is awaited: the other order would stall the Python threads for as
    // long as another solve holds this network. The block's end undoes them in reverse, so this
    // thread never waits for the interpreter with the mutex held.
    py::gil_scoped_release release;
    std::lock_guard lock(self->mutex);
    solution = SolveLocked(*self, options, summary);
  }
  // Throws for a singular system or an invalid network; a run that stopped at its iteration limit
  // passes and becomes a Solution with converged False.
  RaiseUnsolved(summary);
  return MakeSolution(std::move(solution), summary, std::move(self));
}

}  // namespace

void BindSolve(py::module_& m) {
  // Borrows the existing class object, because pybind11 refuses to register the same C++ type
  // twice.
  auto cls = py::reinterpret_borrow<py::class_<NetworkHandle, std::shared_ptr<NetworkHandle>>>(
      m.attr("Network"));
  cls.def("solve", &SolveNetwork, py::arg("accuracy") = py::none(), py::arg("trials") = py::none(),
          py::arg("method") = py::none(), R"doc(
Solves the network at time 0 and returns a vorta.Solution.

accuracy: the convergence limit. For an .inp network, EPANET's ACCURACY (the sum of flow
    changes over the sum of flows); for a model file's, the largest imbalance at a node in gpm
    (vorta solve --tolerance). None: the network's own [OPTIONS] (a model file: 0.1 gpm).
trials: the iteration limit; None: the network's TRIALS (a model file: 1000).
method: None or 'newton' (the engine's Newton method on heads and flows).

The interpreter lock is released while the engine runs, so different networks solve in
parallel threads. A network that cannot be solved (a singular system, an invalid network)
raises vorta.SolveError with EPANET's error number in .code and the node in .element; one that
does not converge returns a Solution with converged False.
)doc");
  cls.def(
      "set",
      [](NetworkHandle& self, py::handle where, py::handle value) {
        // Both arguments are Python objects, so they become a plain Change before the release
        // below.
        Change c = ReadChange(NameBytes(where), value);
        py::gil_scoped_release release;
        std::lock_guard lock(self.mutex);
        ApplyChanges(self, {c});
      },
      py::arg("where"), py::arg("value"), R"doc(
Changes one value, named as vorta's --set names it: set("P12.diameter", 8.0).

An .inp network takes the fields of vorta solve NET.inp --set, in the file's units (pipe
diameter, length, roughness, minorloss, status; pump speed, status; valve setting, status;
junction demand, demandfactor, elevation; reservoir head; tank level; options.demandmultiplier,
options.accuracy). A status is a word ('open', 'closed', 'cv', 'active') or its number.
A model file's network takes the fields of vorta solve MODEL --set, in the forms' units (pipe
diameter [in], length [ft], roughness [ft]; valve cv; pump shutoff, p50, p100, p150 [psia],
rated-flow [gpm]; inlet/outlet pressure [psig]; node elevation [ft], netflow [gpm]; liquid
density, viscosity).
A name, field or value that is refused raises vorta.EditError, the network unchanged.
)doc");
  cls.def(
      "_change_unit",
      [](NetworkHandle& self, py::handle where) {
        std::string name = NameBytes(where);
        py::gil_scoped_release release;
        std::lock_guard lock(self.mutex);
        // The result is turned into a Python object after the lambda returns, when the guards have
        // already given up the mutex and taken the interpreter lock back.
        return ChangeUnit(self, name);
      },
      py::arg("where"),
      "The unit of the value `where` names ('in', 'gpm', '' for none); vorta.EditError when it "
      "names nothing.");
}

}  // namespace vorta::python
