// Names between the engine (bytes, as the file holds them) and Python (str). A name that is not
// UTF-8 (an .inp file in Latin-1) keeps its bytes as the surrogate escapes Python uses for
// undecodable bytes, so that net.node_names[i] finds the same element again in net.set or a
// study's report.
#pragma once

#include <pybind11/pybind11.h>

#include <string>
#include <string_view>

namespace vorta::python {

pybind11::str NameText(std::string_view bytes);

// The bytes of a str (surrogate escapes back to their bytes), or of bytes as they are. Anything
// else raises TypeError.
std::string NameBytes(pybind11::handle text);

}  // namespace vorta::python
