// A Network as bytes and back, for pickling: every field of the model, numbers as their exact
// bits, so that a network sent to another process or machine solves to the same last bit. A
// field added to the model (core/network/network.h) is added here too, to the writer and the
// reader, with a new version in kMagic; the module's tests pickle every shipped network and
// compare it with the original.
//
//   std::string bytes = NetworkToBytes(net);
//   Network copy = NetworkFromBytes(bytes);  // throws BindingError on bytes it did not write
#pragma once

#include <string>
#include <string_view>

#include "core/model/network_model.h"
#include "core/network/network.h"

namespace vorta::python {

std::string NetworkToBytes(const Network& net);

// The network `bytes` holds, its name lookups rebuilt. Bytes that are not a whole network of this
// format (cut short, another version, counts past the end) raise BindingError, never a crash.
Network NetworkFromBytes(std::string_view bytes);

// The same for the tables of a model file (a network read from one keeps its model for edits).
std::string ModelToBytes(const NetworkModel& model);
NetworkModel ModelFromBytes(std::string_view bytes);

}  // namespace vorta::python
