#include "binding_error.h"

#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

namespace py = pybind11;

namespace vorta::python {
namespace {

const char* ClassName(ErrorKind kind) {
  switch (kind) {
    case ErrorKind::File: return "FileError";
    case ErrorKind::Input: return "InputError";
    case ErrorKind::Edit: return "EditError";
    case ErrorKind::Solve: return "SolveError";
    case ErrorKind::Options: return "OptionsError";
    case ErrorKind::Data: return "DataError";
  }
  return "VortaError";
}

}  // namespace

void RegisterErrorTranslator() {
  py::register_exception_translator([](std::exception_ptr p) {
    try {
      if (p) std::rethrow_exception(p);
    } catch (const BindingError& e) {
      // The classes live in vorta._errors (plain Python, so that they pickle and document
      // themselves as any exception does); building the instance must not throw out of here.
      try {
        py::object cls = py::module_::import("vorta._errors").attr(ClassName(e.kind));
        py::object instance = e.kind == ErrorKind::Input
                                  ? cls(e.what(), e.code, e.line, e.element, py::cast(e.problems))
                                  : cls(e.what(), e.code, e.line, e.element);
        PyErr_SetObject(cls.ptr(), instance.ptr());
      } catch (py::error_already_set& inner) { inner.restore(); }
    }
  });
}

}  // namespace vorta::python
