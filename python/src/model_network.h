// A VORTA model file as a Network for the engine, and the edits of a model-file network: a
// change is stored in the model as `--set` stores it (core/study/model_edit.h), and the network
// is converted from the model again.
#pragma once

#include <string>

#include "core/model/network_model.h"
#include "core/network/network.h"

namespace vorta::python {

// Reads the model file at `path`. A file that cannot be read raises BindingError File; one that
// is refused, or whose model does not compile, raises BindingError Input with the line or the
// item named.
NetworkModel ReadModel(const std::string& path);

// The network of `model` (as loaded: its tables are compiled in a copy). A model that does not
// compile raises BindingError Input naming the item or node.
Network ModelNetwork(const NetworkModel& model);

// Stores `value` at `where` ("P12.diameter") in `model`; BindingError Edit names what is wrong,
// the model unchanged.
void EditModel(NetworkModel& model, const std::string& where, double value);

}  // namespace vorta::python
