// The results of a network solve as `vorta solve NET.inp` writes them: each figure of the
// engine's Solution (US customary) in the output units asked for, the names of node and link
// kinds and of link statuses, and the texts of names as UTF-8.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/hydraulics/solve.h"
#include "core/network/element_kinds.h"
#include "core/network/network.h"
#include "core/units/output_units.h"

namespace vorta {

struct NetworkFigures {
  OutputUnits units;
  // Per node id: elevation and head (length unit), pressure (pressure unit), demand (flow unit).
  std::vector<double> elevation, head, pressure, demand;
  // Per link id: flow (flow unit, + from its start node to its end node), velocity, head loss
  // (length unit, start minus end).
  std::vector<double> flow, velocity, headLoss;
};

// Input: the network, its solution and the units asked for. Output: the figures in those units.
// Elevations come from the network in its file's units; pressure in m is of water (EPANET's).
NetworkFigures NetworkFiguresIn(const Network& net, const hydraulics::Solution& solution,
                                const OutputUnits& units);

// "open", "closed", "active", "temp_closed", "xhead", "xflow", "xpressure".
const char* LinkStateName(hydraulics::LinkState state);

// A name from a network file as valid UTF-8: each byte that is not part of a well-formed UTF-8
// sequence becomes U+FFFD, each control character '?'.
std::string NameText(std::string_view bytes);

}  // namespace vorta
