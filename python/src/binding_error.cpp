#include "binding_error.h"

#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include "names.h"

#include "names.h"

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
      // Names keep their bytes (names.h), in the message too.
      try {
        py::object cls = py::module_::import("vorta._errors").attr(ClassName(e.kind));
        py::str message = NameText(e.what()), element = NameText(e.element);
        py::object instance;
        if (e.kind == ErrorKind::Input) {
          py::list problems;
          for (const std::string& text : e.problems) problems.append(NameText(text));
          instance = cls(message, e.code, e.line, element, problems);
        } else {
          instance = cls(message, e.code, e.line, element);
        }
        PyErr_SetObject(cls.ptr(), instance.ptr());
      } catch (py::error_already_set& inner) { inner.restore(); }
    } catch (const py::builtin_exception&) {
      throw;  // pybind11's own (TypeError, IndexError ...): its translator raises them
    } catch (const py::error_already_set&) { throw; } catch (const std::bad_alloc&) {
      throw;  // MemoryError
    } catch (const std::exception& e) {
      // Any other failure of the engine is still one of the module's: VortaError, not a
      // RuntimeError of unknown origin.
      try {
        py::object cls = py::module_::import("vorta._errors").attr("VortaError");
        PyErr_SetObject(cls.ptr(), cls(NameText(e.what())).ptr());
      } catch (py::error_already_set& inner) { inner.restore(); }
    }
  });
}

}  // namespace vorta::python
