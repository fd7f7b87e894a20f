// vorta.read_model, vorta.read_inp and Network.from_inp_text: networks from files and text.
#pragma once

#include <pybind11/pybind11.h>

namespace vorta::python {

void BindReadModel(pybind11::module_& m);
void BindReadInp(pybind11::module_& m);

}  // namespace vorta::python
