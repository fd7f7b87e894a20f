// Changes to a network by name, as `--set` makes them: `P12.diameter` = 8. A network read from an
// .inp file is changed by the network edits (core/network/network_edit.h), in the file's units;
// one read from a model file by the model edits (core/study/model_edit.h), in the units of the
// model's forms, and converted again.
#pragma once

#include <pybind11/pybind11.h>

#include <optional>
#include <string>
#include <vector>

#include "network_handle.h"

namespace vorta::python {

// One change as Python gave it: a number, or a word (a status: "closed").
struct Change {
  std::string where;
  std::optional<double> number;
  std::string text;  // when `number` is empty
};

// Reads a change from Python values (with the interpreter lock held): a finite number (int,
// float, bool, NumPy scalar), or a str. Anything else raises BindingError Edit.
Change ReadChange(const std::string& where, pybind11::handle value);

// Applies `changes` in order to `h` (with h.mutex held). On a refused change BindingError Edit is
// thrown and `h` holds the changes before it.
void ApplyChanges(NetworkHandle& h, const std::vector<Change>& changes);

// The unit of the value `where` names in `h` ("in", "ft", "gpm"; empty for none). BindingError
// Edit when it names nothing (with h.mutex held).
std::string ChangeUnit(const NetworkHandle& h, const std::string& where);

// Puts back in `work` what ApplyChanges changed from `base` (a network of the same shape: work is
// a copy of base, changed).
void RestoreChanges(NetworkHandle& work, const NetworkHandle& base,
                    const std::vector<Change>& changes);

}  // namespace vorta::python
