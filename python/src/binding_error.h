// The one C++ exception of the binding. Every failure the module reports (a file that cannot be
// read, a name or value refused, a network that cannot be solved) is thrown as a BindingError and
// raised in Python as the vorta.VortaError subclass its kind names, with the code, line and
// element it carries.
#pragma once

#include <stdexcept>
#include <string>
#include <vector>

namespace vorta::python {

enum class ErrorKind {
  File,     // vorta.FileError: the file cannot be read (missing, unreadable, binary, empty)
  Input,    // vorta.InputError: the text is read but refused (an .inp or model file problem)
  Edit,     // vorta.EditError: a change names nothing, or its value is refused
  Solve,    // vorta.SolveError: the network cannot be solved as given
  Options,  // vorta.OptionsError: a solve option out of range
  Data,     // vorta.DataError: pickled bytes that are not a network
};

class BindingError : public std::runtime_error {
 public:
  BindingError(ErrorKind errorKind, const std::string& message, int errorCode = 0,
               long errorLine = 0, std::string errorElement = {})
      : std::runtime_error(message),
        kind(errorKind),
        code(errorCode),
        line(errorLine),
        element(std::move(errorElement)) {}

  ErrorKind kind;
  int code;                           // EPANET's error number where there is one, 0 otherwise
  long line;                          // the file line, 0 when not about one line
  std::string element;                // the element named, empty when none
  std::vector<std::string> problems;  // ErrorKind::Input: every problem of the file, one a line
};

// Makes Python raise the vorta.VortaError subclass of every BindingError that leaves a binding.
// Called once when the module is imported, after vorta._errors is importable.
void RegisterErrorTranslator();

}  // namespace vorta::python
