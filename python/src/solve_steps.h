// The steps every solve of the module takes, shared by Network.solve and the studies: the
// options of a call, the solve with the network's kept solver, and a run without results raised.
#pragma once

#include <optional>
#include <string>

#include "core/hydraulics/solve.h"
#include "network_handle.h"

namespace vorta::python {

struct SolveArguments {
  std::optional<double> accuracy;
  std::optional<int> trials;
  std::optional<std::string> method;
};

// The engine's options for `h` from the arguments of a call; BindingError Options when they are
// refused. A model file's network stops as `vorta solve MODEL --method newton` does: accuracy is
// its --tolerance (the largest imbalance at a node, gpm; default 0.1) and 1000 trials.
hydraulics::SolveOptions OptionsFor(const NetworkHandle& h, const SolveArguments& a);

// Solves h.net, with h.mutex held and the interpreter lock released by the caller.
hydraulics::Solution SolveLocked(NetworkHandle& h, const hydraulics::SolveOptions& options,
                                 hydraulics::SolveSummary& summary);

// A run that ended without results (a singular system, an invalid network) raises SolveError
// with EPANET's number and the node.
void RaiseUnsolved(const hydraulics::SolveSummary& s);

}  // namespace vorta::python
