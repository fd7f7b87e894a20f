// The warnings of a network solve in words, each one line, in the order: controls, rules, later
// pattern periods, negative pressures, pumps and valves that could not deliver, disconnected
// nodes. Names are UTF-8 (NameText); a list of names stops after ten with how many more.
#pragma once

#include <string>
#include <vector>

#include "core/hydraulics/solve_notes.h"
#include "core/network/network.h"
#include "core/units/output_units.h"

namespace vorta {

std::vector<std::string> NetworkWarnings(const Network& net, const hydraulics::SolveNotes& notes,
                                         const hydraulics::Solution& solution,
                                         const OutputUnits& units);

}  // namespace vorta
