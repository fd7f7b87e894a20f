/*
 * Binds read_model, which loads a model file, converts it to a network and returns both in one
 * handle, so that later edits can change the model and convert it again.
 */
#include <pybind11/stl.h>

#include <memory>
#include <string>

#include "model_network.h"
#include "network_handle.h"
#include "read_binding.h"

namespace py = pybind11;

namespace vorta::python {

void BindReadModel(py::module_& m) {
  m.def(
      "read_model",
      [](const std::string& path) {
        auto h = std::make_shared<NetworkHandle>();
        // The path is already a C++ string, so other Python threads can run during the read and
        // the conversion.
        py::gil_scoped_release release;
        h->model = ReadModel(path);
        h->net = ModelNetwork(*h->model);
        return h;
      },
      py::arg("path"), R"doc(
Reads a VORTA model file into a Network, solved by the engine with the model's own laws
(as vorta solve MODEL --method newton solves it).

Nodes are the model's interior nodes as junctions, then each inlet/outlet node as a reservoir;
links are the model's pipes, valves and pumps (kind 'item'). A file that cannot be read raises
vorta.FileError; one that is refused, or whose model does not compile, vorta.InputError with
the line (or the item) named.
)doc");
}

}  // namespace vorta::python
