/*
 * Packs the result of a solve into a Python Solution object. MakeSolution moves the solver's
 * vectors into NumPy arrays, turns the summary into plain attributes and keeps a shared pointer to
 * the network. BindSolution exposes the results as read-only attributes and looks up names through
 * that pointer when asked. Since the arrays are Python objects, MakeSolution must run with the
 * interpreter lock held.
 */
#include "solution_binding.h"

#include <pybind11/stl.h>

#include <utility>
#include <vector>

#include "names.h"

namespace py = pybind11;

namespace vorta::python {
namespace {

// An array over `values`' buffer: the vector moves to the heap and the array's base object owns
// it, so that the data is never copied and lives as long as the array does.
template <typename T>
py::array_t<T> OwnedArray(std::vector<T>&& values) {
  // The capsule takes over this vector, and its destructor frees it when the last array using the
  // buffer is gone.
  auto* owned = new std::vector<T>(std::move(values));
  py::capsule base(owned, [](void* p) { delete static_cast<std::vector<T>*>(p); });
  // Passing base makes NumPy use the buffer as it is; without a base, pybind11 would copy the
  // data.
  return py::array_t<T>(static_cast<py::ssize_t>(owned->size()), owned->data(), base);
}

py::array_t<std::uint8_t> StatusArray(std::vector<hydraulics::LinkState>&& states) {
  static_assert(sizeof(hydraulics::LinkState) == sizeof(std::uint8_t));
  // A vector of LinkState cannot hand its buffer to a vector of another type, so the codes are
  // copied one by one before OwnedArray takes them.
  std::vector<std::uint8_t> codes(states.size());
  for (std::size_t i = 0; i < states.size(); ++i) codes[i] = static_cast<std::uint8_t>(states[i]);
  return OwnedArray(std::move(codes));
}

// The switch has no default, so a compiler that checks enum switches can point out an enumerator
// added later. The return after it serves a value outside the listed ones.
const char* TerminationName(hydraulics::Termination t) {
  switch (t) {
    case hydraulics::Termination::Converged: return "converged";
    case hydraulics::Termination::IterationLimit: return "iteration limit";
    case hydraulics::Termination::Unbalanced: return "unbalanced";
    case hydraulics::Termination::Singular: return "singular";
    case hydraulics::Termination::InvalidNetwork: return "invalid network";
  }
  return "invalid network";
}

// Builds a new list on each call in the order of the elements, so name i belongs to entry i of the
// arrays. The names come from the network as it is now, read under its mutex, and not from a copy
// made at the solve.
template <typename Element>
py::list Names(NetworkHandle& h, const std::vector<Element>& elements) {
  std::lock_guard lock(h.mutex);
  py::list out(elements.size());
  for (std::size_t i = 0; i < elements.size(); ++i) out[i] = NameText(elements[i].name);
  return out;
}

}  // namespace

// Moves the result vectors out of s, so the caller must not count on their contents afterwards.
SolutionObject MakeSolution(hydraulics::Solution&& s, const hydraulics::SolveSummary& summary,
                            std::shared_ptr<NetworkHandle> network) {
  SolutionObject out;
  out.head = OwnedArray(std::move(s.head));
  out.pressure = OwnedArray(std::move(s.pressure));
  out.demand = OwnedArray(std::move(s.demand));
  out.flow = OwnedArray(std::move(s.flow));
  out.velocity = OwnedArray(std::move(s.velocity));
  out.headloss = OwnedArray(std::move(s.headLoss));
  out.status = StatusArray(std::move(s.status));
  // True for Converged alone: an iteration limit or an unbalanced end gives False, and termination
  // tells them apart.
  out.converged = summary.termination == hydraulics::Termination::Converged;
  out.iterations = summary.iterations;
  out.relativeError = summary.relativeError;
  out.termination = TerminationName(summary.termination);
  out.message = summary.status.text;
  // Shared ownership keeps the handle, and with it the names, alive even after Python has dropped
  // its Network.
  out.network = std::move(network);
  return out;
}

void BindSolution(py::module_& m) {
  py::class_<SolutionObject>(m, "Solution", R"doc(
The results of one solve, in US customary units whatever the file's.

Node arrays (aligned with Network.node_names): head [ft], pressure [psi], demand [gpm]
(the demand delivered). Link arrays (aligned with Network.link_names): flow [gpm], positive
from the link's start node to its end node; velocity [ft/s]; headloss [ft], start head minus
end head; status, a code of vorta.LinkStatus (closed, open, active, ...).

converged is False when the iteration limit came first; the arrays then hold the last trial.
)doc")
      .def_readonly("head", &SolutionObject::head, "Head at each node [ft].")
      .def_readonly("pressure", &SolutionObject::pressure, "Pressure at each node [psi].")
      .def_readonly("demand", &SolutionObject::demand,
                    "Demand delivered at each node [gpm] (negative where liquid enters).")
      .def_readonly("flow", &SolutionObject::flow,
                    "Flow in each link [gpm], positive from its start node to its end node.")
      .def_readonly("velocity", &SolutionObject::velocity, "Velocity in each link [ft/s].")
      .def_readonly("headloss", &SolutionObject::headloss,
                    "Head loss across each link [ft]: start head minus end head.")
      .def_readonly("status", &SolutionObject::status,
                    "Status of each link at the end of the solve, as vorta.LinkStatus codes.")
      .def_readonly("converged", &SolutionObject::converged,
                    "True when every convergence test passed.")
      .def_readonly("iterations", &SolutionObject::iterations, "Iterations of the solve.")
      .def_readonly("relative_error", &SolutionObject::relativeError,
                    "Sum of |flow changes| over sum of |flows| in the last iteration.")
      .def_readonly("termination", &SolutionObject::termination,
                    "How the solve ended: 'converged', 'iteration limit' or 'unbalanced'.")
      .def_readonly("message", &SolutionObject::message,
                    "Why the solve did not converge, in words; empty when it did.")
      .def_property_readonly(
          "node_names",
          [](const SolutionObject& s) { return Names(*s.network, s.network->net.nodes); },
          "Names of the nodes the node arrays are aligned with.")
      .def_property_readonly(
          "link_names",
          [](const SolutionObject& s) { return Names(*s.network, s.network->net.links); },
          "Names of the links the link arrays are aligned with.")
      .def(
          "to_pandas",
          [](py::object self) {
            // Imported at the call and not while binding, so the frames code is not needed to
            // create or read a Solution.
            return py::module_::import("vorta._frames").attr("solution_frames")(self);
          },
          "Two pandas DataFrames (nodes, links), indexed by name, units in the column names.")
      .def("__repr__", [](const SolutionObject& s) {
        // A solve that converged in 6 iterations shows as vorta.Solution: converged in 6
        // iterations, between angle brackets.
        return "<vorta.Solution: " + s.termination + " in " + std::to_string(s.iterations) +
               " iterations>";
      });
}

}  // namespace vorta::python
