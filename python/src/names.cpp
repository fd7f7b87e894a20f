/*
 * Converts names both ways with Python's surrogateescape handler: a lone byte 0xE9, which is not
 * valid UTF-8, becomes U+DCE9 and encodes back to 0xE9.
 */
#include "names.h"

namespace py = pybind11;

namespace vorta::python {

py::str NameText(std::string_view bytes) {
  PyObject* text =
      PyUnicode_DecodeUTF8(bytes.data(), static_cast<Py_ssize_t>(bytes.size()), "surrogateescape");
  if (!text) throw py::error_already_set();
  // The decoder returned a new reference, which steal takes over without adding a count.
  return py::reinterpret_steal<py::str>(text);
}

std::string NameBytes(py::handle text) {
  if (py::isinstance<py::bytes>(text)) return text.cast<std::string>();
  if (!py::isinstance<py::str>(text)) throw py::type_error("a name is a str");
  PyObject* bytes = PyUnicode_AsEncodedString(text.ptr(), "utf-8", "surrogateescape");
  if (!bytes) throw py::error_already_set();
  return py::reinterpret_steal<py::bytes>(bytes).cast<std::string>();
}

}  // namespace vorta::python
