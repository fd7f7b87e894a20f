/*
 * Exposes the network handle to Python as the class Network, with read-only properties, copying,
 * comparison and pickling. The name and kind properties build new Python lists from the engine's
 * vectors while the interpreter lock is held. Copy, State and the comparison of two different
 * handles release that lock before they wait for a handle's mutex, and touch no Python object
 * until they have it back. State and FromState are the two halves of a pickle and must agree on
 * its layout.
 */
#include "network_binding.h"

#include <pybind11/stl.h>

#include <string>
#include <vector>

#include "binding_error.h"
#include "core/network/element_kinds.h"
#include "network_bytes.h"
#include "names.h"
#include "network_handle.h"

namespace py = pybind11;

namespace vorta::python {
namespace {

// Entry i of the list belongs to the element with id i. The list is new on each call, so changing
// it in Python leaves the network as it was, and a loop that reads the property at every step
// converts all the names each time.
template <typename Element, typename Text>
py::list Texts(const std::vector<Element>& elements, Text text) {
  py::list out(elements.size());
  for (std::size_t i = 0; i < elements.size(); ++i) out[i] = NameText(text(elements[i]));
  return out;
}

std::shared_ptr<NetworkHandle> Copy(NetworkHandle& self) {
  // The order matters: a thread that waited for the mutex with the interpreter lock held would
  // block the mutex's owner as soon as that one needed the interpreter. Locals are destroyed in
  // reverse order, so the mutex is freed before the interpreter lock is taken back.
  py::gil_scoped_release release;
  std::lock_guard lock(self.mutex);
  return std::make_shared<NetworkHandle>(self);
}

// A pickle: the network's bytes, and the model's when it came from a model file.
py::tuple State(NetworkHandle& self) {
  std::string net, model;
  {
    // The inner scope ends before the tuple is built, because creating bytes objects needs the
    // interpreter lock again.
    py::gil_scoped_release release;
    std::lock_guard lock(self.mutex);
    net = NetworkToBytes(self.net);
    if (self.model) model = ModelToBytes(*self.model);
  }
  return py::make_tuple(py::bytes(net), self.model ? py::object(py::bytes(model)) : py::none());
}

std::shared_ptr<NetworkHandle> FromState(const py::tuple& state) {
  // Checks the shape State gives, bytes followed by bytes or None, before the casts below rely on
  // it; the contents are left to the two parsers.
  if (state.size() != 2 || !py::isinstance<py::bytes>(state[0]) ||
      !(state[1].is_none() || py::isinstance<py::bytes>(state[1])))
    throw BindingError(ErrorKind::Data, "the bytes are not a network this module wrote");
  auto h = std::make_shared<NetworkHandle>();
  h->net = NetworkFromBytes(std::string_view(state[0].cast<py::bytes>()));
  if (!state[1].is_none()) h->model = ModelFromBytes(std::string_view(state[1].cast<py::bytes>()));
  return h;
}

}  // namespace

void BindNetwork(py::module_& m) {
  // The holder is a shared_ptr because the constructor's factory, Copy and FromState all return
  // one.
  py::class_<NetworkHandle, std::shared_ptr<NetworkHandle>>(m, "Network", R"doc(
A piping network: nodes (junctions, reservoirs, tanks) and links (pipes, pumps, valves).

Read one with vorta.read_inp(path), vorta.read_model(path) or Network.from_inp_text(text).
Elements have stable 0-based ids, the positions of their names in node_names and link_names;
every array of a Solution is aligned with them. A Network pickles (to other processes and to
cluster workers) with every value to the last bit.
)doc")
      .def(py::init([] { return std::make_shared<NetworkHandle>(); }),
           "An empty network (no nodes, no links).")
      .def_property_readonly(
          "node_names",
          [](const NetworkHandle& h) {
            return Texts(h.net.nodes, [](const NetworkNode& n) { return n.name; });
          },
          "Names of the nodes, by id: every junction first, then reservoirs and tanks, in file "
          "order.")
      .def_property_readonly(
          "link_names",
          [](const NetworkHandle& h) {
            return Texts(h.net.links, [](const Link& l) { return l.name; });
          },
          "Names of the links, by id: pipes, pumps and valves in file order.")
      .def_property_readonly(
          "node_kinds",
          [](const NetworkHandle& h) {
            return Texts(h.net.nodes, [](const NetworkNode& n) { return NodeKindName(n.kind); });
          },
          "Kind of each node, by id: 'junction', 'reservoir' or 'tank'.")
      .def_property_readonly(
          "link_kinds",
          [](const NetworkHandle& h) {
            return Texts(h.net.links, [](const Link& l) { return LinkKindName(l); });
          },
          "Kind of each link, by id: 'pipe', 'cv' (a pipe with a check valve), 'pump', 'prv', "
          "'psv', 'pbv', 'fcv', 'tcv', 'gpv', or 'item' (an item of a model file).")
      .def_property_readonly(
          "title", [](const NetworkHandle& h) { return NameText(h.net.title); },
          "The [TITLE] text of the file, its lines joined by newlines.")
      .def_property_readonly(
          "source", [](const NetworkHandle& h) { return h.model ? "model" : "inp"; },
          "Where the network came from: 'inp' (an EPANET input file) or 'model' (a VORTA model "
          "file), which decides the fields net.set takes.")
      .def_property_readonly(
          "node_count", [](const NetworkHandle& h) { return h.net.nodes.size(); },
          "Number of nodes.")
      .def_property_readonly(
          "link_count", [](const NetworkHandle& h) { return h.net.links.size(); },
          "Number of links.")
      .def("copy", &Copy,
           "An independent copy: changes to one never reach the other, and both may be solved "
           "at once on different threads.")
      .def("__copy__", &Copy)
      .def("__deepcopy__", [](NetworkHandle& self, py::object) { return Copy(self); })
      .def(
          "__eq__",
          [](NetworkHandle& self, NetworkHandle& other) {
            // A network compared with itself would otherwise hand the same mutex to scoped_lock
            // twice.
            if (&self == &other) return true;
            py::gil_scoped_release release;
            // Takes both mutexes without deadlock, even when another thread compares the same two
            // networks the other way round.
            std::scoped_lock lock(self.mutex, other.mutex);
            return self.net == other.net && self.model == other.model;
          },
          "True when both networks hold the same elements with the same values.")
      .def("__repr__",
           [](const NetworkHandle& h) {
             return "<vorta.Network: " + std::to_string(h.net.nodes.size()) + " nodes, " +
                    std::to_string(h.net.links.size()) + " links>";
           })
      .def(py::pickle(&State, &FromState));
}

}  // namespace vorta::python
