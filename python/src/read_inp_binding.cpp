/*
 * Adds two ways to get a network from EPANET input: read_inp takes a path, and from_inp_text takes
 * the text itself. Both run the reader with the interpreter lock released and pass its result to
 * Take, which either moves the network into a new handle or throws. The static method is attached
 * to a class that must already be in the module as Network, so that class has to be bound first.
 */
#include <pybind11/stl.h>

#include <memory>
#include <string>

#include "binding_error.h"
#include "core/network/inp_reader.h"
#include "names.h"
#include "network_handle.h"
#include "read_binding.h"

namespace py = pybind11;

namespace vorta::python {
namespace {

// The network of a read, or the reader's faults raised: a file that cannot be read as text
// (unreadable, empty, binary) as FileError; faults of its content as InputError with every one
// of them, the first one's line, number and element on the exception.
std::shared_ptr<NetworkHandle> Take(InpReadResult&& read, const std::string& what) {
  if (!read.file) throw BindingError(ErrorKind::File, what + ": " + read.file.text);
  if (!read.errors.empty()) {
    const Status& first = read.errors.front();
    std::string message = what + ": " + InpErrorText(first);
    // The first fault is already in the message, so it is taken off: 10 listed and 5 left out give
    // 9 + 5 = 14 more.
    std::size_t more = read.errors.size() - 1 + read.errorsLeftOut;
    if (more > 0) message += " (and " + std::to_string(more) + " more: see .problems)";
    BindingError e(ErrorKind::Input, message, first.number, first.line, first.element);
    for (const Status& err : read.errors) e.problems.push_back(InpErrorText(err));
    if (read.errorsLeftOut > 0)
      e.problems.push_back(std::to_string(read.errorsLeftOut) + " more faults not listed");
    throw e;
  }
  auto h = std::make_shared<NetworkHandle>();
  h->net = std::move(read.network);
  return h;
}

}  // namespace

void BindReadInp(py::module_& m) {
  m.def(
      "read_inp",
      [](const std::string& path) {
        // An exception from Take unwinds this guard, so the lock is held again before pybind11
        // turns it into a Python error.
        py::gil_scoped_release release;
        return Take(ReadInpFile(path), path);
      },
      py::arg("path"), R"doc(
Reads an EPANET input file (.inp, EPANET 2.2 or 2.3) into a Network.

Every section EPANET reads is read, with EPANET's defaults. A file that cannot be read (missing,
not a regular file, empty, binary) raises vorta.FileError; a file with faults raises
vorta.InputError listing every fault in .problems ("LINE 12: [PIPES] P1: error 203: undefined
node J9"), the first one's line, EPANET error number and element in .line, .code, .element.
)doc");

  auto cls = py::reinterpret_borrow<py::class_<NetworkHandle, std::shared_ptr<NetworkHandle>>>(
      m.attr("Network"));
  cls.def_static(
      "from_inp_text",
      [](py::handle text) {
        if (!py::isinstance<py::str>(text) && !py::isinstance<py::bytes>(text))
          throw py::type_error("from_inp_text takes the file's text as str or bytes");
        // Reads a Python object, so it must come before the lock is released.
        std::string bytes = NameBytes(text);
        py::gil_scoped_release release;
        return Take(ReadInpText(bytes), "the .inp text");
      },
      py::arg("text"), R"doc(
Reads the text of an EPANET input file (str, or bytes as in the file) into a Network, as
vorta.read_inp reads a file; nothing is written anywhere.
)doc");
}

}  // namespace vorta::python
