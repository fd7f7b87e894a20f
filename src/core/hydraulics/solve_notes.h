// What a user of a network solve at time 0 should be told besides the figures: what the solve
// left out of the file (controls, rules, the pattern periods after the first), the junctions
// left with a negative pressure, the pumps and valves that could not deliver what was asked of
// them, and the nodes that no open path joins to a reservoir or tank. Each front end words them.
#pragma once

#include <cstddef>
#include <vector>

#include "core/hydraulics/solve.h"
#include "core/network/network.h"

namespace vorta::hydraulics {

struct SolveNotes {
  // Lines of [CONTROLS] (the engine applies only what they set at time 0) and rules of [RULES]
  // (which act after the first time step).
  std::size_t controls = 0, rules = 0;
  long duration = 0;                  // the file's DURATION [s]: periods after time 0 unsolved
  std::size_t negativePressures = 0;  // junctions with a pressure below 0
  double lowestPressure = 0;          // psi
  ElementId lowestNode = kNone;
  // Pumps and valves whose final status says they could not deliver (XHEAD, XFLOW, XPRESSURE
  // or closed because they could not), in id order.
  std::vector<ElementId> cannotDeliver;
  // Nodes joined to no reservoir or tank by links that ended open, in id order.
  std::vector<ElementId> disconnected;
};

// Input: a network and its solution. Output: the notes.
SolveNotes NotesOfSolve(const Network& net, const Solution& solution);

}  // namespace vorta::hydraulics
