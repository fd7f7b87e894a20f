// The status rules that EPANET applies between iterations (hydstatus.c): pressure-reducing and
// pressure-sustaining valves active, open or closed by the heads at their ends; check valves
// closed against reverse flow; pumps closed when they cannot deliver the head asked of them; flow
// control valves that cannot deliver their flow; links closed into a full or out of an empty tank.
#pragma once

#include "core/hydraulics/hydraulic_tables.h"
#include "core/hydraulics/iteration_state.h"

namespace vorta::hydraulics {

// PRVs and PSVs whose setting is in force (EPANET's valvestatus()); true when one changed.
bool UpdateValveStatus(const HydraulicTables& t, IterationState& st);

// Check valves, pumps, FCVs and links to tanks (EPANET's linkstatus()); true when one changed.
bool UpdateLinkStatus(const HydraulicTables& t, IterationState& st);

// An active PRV, PSV or FCV at `node` whose setting makes the system singular is no longer held
// to it (XPRESSURE or XFCV); true when there was one (EPANET's badvalve()).
bool ReleaseBadValve(const HydraulicTables& t, IterationState& st, ElementId node);

// True when junction `node` reaches a tank or reservoir through closed links only: no path of
// links that are not closed joins it to one, and a path through closed links does (their 1e-8
// conductance is all that holds its head).
bool CutOffFromSources(const HydraulicTables& t, const IterationState& st, ElementId node);

}  // namespace vorta::hydraulics
