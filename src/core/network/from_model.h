// A compiled VORTA model as a Network, solved by the engine with the model's own laws:
//
//   nodes   the interior nodes as junctions (elevation; the net flow leaving there as the demand,
//           gpm), then each node an inlet/outlet holds as a reservoir at the head of its pressure,
//           elevation + pressure x 144 / density ft (the last inlet/outlet naming the node, as the
//           solve takes it); node ids are the compiled numbers less one;
//   links   each pipe, valve and pump as a LinkKind::ModelItem from its upstream to its
//           downstream node, with the item's type and D1..D5 (core/hydraulics/model_laws.h);
//           link ids are the compiled slots less one;
//   options GPM, the liquid in liquidDensity and liquidViscosity, the specific gravity
//           density / 62.4 (so that the engine's pressures are those of the liquid).
#pragma once

#include "core/compiler/compiled_network.h"
#include "core/model/network_model.h"
#include "core/network/network.h"

namespace vorta {

// Input: a model and its compiled structures (node records in any order; a compiled node without
// a record gets elevation and net flow 0). Output: the network.
Network NetworkFromModel(const NetworkModel& model, const CompiledNetwork& compiled);

}  // namespace vorta
