// What a Python vorta.Network holds: the network itself and the solver state kept between
// solves of it. A network's nodes and links never change after it is read (changes edit values
// only), so the solver's ordering and symbolic analysis, made on the first solve, serve every
// later one.
#pragma once

#include <memory>
#include <mutex>

#include "core/network/network.h"

namespace vorta::python {

struct NetworkHandle {
  Network net;
  // Held while the network is read by a solve (without the interpreter lock) or changed, so that
  // two threads using one Network object take turns instead of racing.
  std::mutex mutex;
};

}  // namespace vorta::python
