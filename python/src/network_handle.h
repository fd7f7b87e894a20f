// What a Python vorta.Network holds: the network itself, the model it came from when it was read
// from a model file, and the solver state kept between solves of it. A network's nodes and links
// never change after it is read (changes edit values only), so the solver's ordering and
// symbolic analysis, made on the first solve, serve every later one.
#pragma once

#include <memory>
#include <mutex>
#include <optional>

#include "core/hydraulics/solve.h"
#include "core/model/network_model.h"
#include "core/network/network.h"

namespace vorta::python {

struct NetworkHandle {
  Network net;
  // A network read from a model file: the model as loaded (before the compile reorders its
  // tables). Its edits change the model, and `net` is converted from it again.
  std::optional<NetworkModel> model;
  // Made on the first solve, for the shape of `net`.
  std::shared_ptr<hydraulics::HydraulicSolver> solver;
  // Held while `net` is solved (without the interpreter lock) or changed, so that two threads
  // using one Network object take turns instead of racing.
  std::mutex mutex;

  NetworkHandle() = default;
  // A copy has the values and the model, not the solver (made again on its first solve).
  NetworkHandle(const NetworkHandle& other) : net(other.net), model(other.model) {}
};

}  // namespace vorta::python
