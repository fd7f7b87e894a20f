// vorta.Solution: the results of one solve as NumPy arrays aligned with the network's names,
// each array over the engine's own result buffer (moved into it, never copied).
#pragma once

#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>

#include <memory>
#include <string>

#include "core/hydraulics/solve.h"
#include "network_handle.h"

namespace vorta::python {

struct SolutionObject {
  pybind11::array_t<double> head, pressure, demand;    // by node id
  pybind11::array_t<double> flow, velocity, headloss;  // by link id
  pybind11::array_t<std::uint8_t> status;              // by link id: hydraulics::LinkState
  bool converged = false;
  int iterations = 0;
  double relativeError = 0;
  std::string termination;  // "converged", "iteration limit", "unbalanced"
  std::string message;
  std::shared_ptr<NetworkHandle> network;  // for the names (which no change alters)
};

// Takes the buffers of `solution`.
SolutionObject MakeSolution(hydraulics::Solution&& solution,
                            const hydraulics::SolveSummary& summary,
                            std::shared_ptr<NetworkHandle> network);

void BindSolution(pybind11::module_& m);

}  // namespace vorta::python
