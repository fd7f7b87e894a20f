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

namespace py = pybind11;

namespace vorta::python {
namespace {

// The stop rule of `vorta solve MODEL`: 0.1 gpm of imbalance, 1000 iterations.
constexpr double kModelTolerance = 0.1;
constexpr int kModelIterations = 1000;

struct SolveArguments {
  std::optional<double> accuracy;
  std::optional<int> trials;
  std::optional<std::string> method;
};

hydraulics::SolveOptions OptionsFor(const NetworkHandle& h, const SolveArguments& a) {
  if (a.method && *a.method != "newton")
    throw BindingError(ErrorKind::Options,
                       "method '" + *a.method +
                           "': the module solves with the engine's Newton method ('newton', or "
                           "None for the network's own options)");
  hydraulics::SolveOptions o;
  if (h.model) {
    // A model file's network stops as `vorta solve MODEL --method newton` does: accuracy is its
    // --tolerance, the largest imbalance at a node [gpm].
    o.maxImbalance = a.accuracy.value_or(kModelTolerance);
    o.trials = a.trials.value_or(kModelIterations);
  } else {
    o.accuracy = a.accuracy;
    o.trials = a.trials;
  }
  std::string why;
  if (!o.IsValid(&why)) throw BindingError(ErrorKind::Options, why);
  return o;
}

// Solves h.net with h.mutex held and the interpreter lock released by the caller.
hydraulics::Solution SolveLocked(NetworkHandle& h, const hydraulics::SolveOptions& options,
                                 hydraulics::SolveSummary& summary) {
  if (!h.solver) h.solver = std::make_shared<hydraulics::HydraulicSolver>(h.net);
  return h.solver->Solve(h.net, options, &summary);
}

// A run that ended without results raises SolveError with EPANET's number and the node.
void RaiseUnsolved(const NetworkHandle& h, const hydraulics::SolveSummary& s) {
  using hydraulics::Termination;
  if (s.termination != Termination::Singular && s.termination != Termination::InvalidNetwork)
    return;
  std::string node;
  if (s.node >= 0 && static_cast<std::size_t>(s.node) < h.net.nodes.size())
    node = h.net.nodes[s.node].name;
  std::string message = s.message.empty() ? "the network cannot be solved" : s.message;
  throw BindingError(ErrorKind::Solve, message, s.errorCode, 0, node);
}

SolutionObject SolveNetwork(std::shared_ptr<NetworkHandle> self, std::optional<double> accuracy,
                            std::optional<int> trials, std::optional<std::string> method) {
  hydraulics::SolveOptions options = OptionsFor(*self, {accuracy, trials, method});
  hydraulics::SolveSummary summary;
  hydraulics::Solution solution;
  {
    py::gil_scoped_release release;
    std::lock_guard lock(self->mutex);
    solution = SolveLocked(*self, options, summary);
  }
  RaiseUnsolved(*self, summary);
  return MakeSolution(std::move(solution), summary, std::move(self));
}

std::vector<Change> ReadChanges(const py::dict& changes) {
  std::vector<Change> out;
  out.reserve(changes.size());
  for (auto [where, value] : changes) {
    if (!py::isinstance<py::str>(where))
      throw BindingError(ErrorKind::Edit, "a change is named by a str such as 'P12.diameter'");
    out.push_back(ReadChange(NameBytes(where), value));
  }
  return out;
}

}  // namespace

void BindSolve(py::module_& m) {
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
        return ChangeUnit(self, name);
      },
      py::arg("where"),
      "The unit of the value `where` names ('in', 'gpm', '' for none); vorta.EditError when it "
      "names nothing.");
  cls.def(
      "_solve_case",
      [](std::shared_ptr<NetworkHandle> self, const NetworkHandle& base, const py::dict& changes,
         std::optional<double> accuracy, std::optional<int> trials,
         std::optional<std::string> method) {
        std::vector<Change> list = ReadChanges(changes);
        hydraulics::SolveOptions options = OptionsFor(*self, {accuracy, trials, method});
        hydraulics::SolveSummary summary;
        hydraulics::Solution solution;
        {
          py::gil_scoped_release release;
          std::lock_guard lock(self->mutex);
          try {
            ApplyChanges(*self, list);
            solution = SolveLocked(*self, options, summary);
          } catch (...) {
            RestoreChanges(*self, base, list);
            throw;
          }
          RestoreChanges(*self, base, list);
        }
        RaiseUnsolved(*self, summary);
        return MakeSolution(std::move(solution), summary, std::move(self));
      },
      "One case of a study: this network (a working copy of `base`) changed by `changes`, "
      "solved, and put back as `base` has it.");
}

}  // namespace vorta::python
