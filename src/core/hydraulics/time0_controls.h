// The simple controls of [CONTROLS] as they act on a solve at time 0, as EPANET's controls() and
// pswitch() apply them: before the iterations, a control on a tank's level, on the elapsed time 0
// or on the clock time of the start; after the iterations converge, a control on a junction's
// pressure (and the iterations go on when it changes a link). Rule-based controls ([RULES]) act
// only after the first time step and have no part in a solve at time 0.
#pragma once

#include <vector>

#include "core/hydraulics/engine_units.h"
#include "core/hydraulics/hydraulic_tables.h"
#include "core/network/network.h"

namespace vorta::hydraulics {

// Reads the network's [CONTROLS] lines into tables->controls (disabled ones left out; a line
// that does not parse is left to the reader's own checks and skipped here). Returns true.
bool ParseTime0Controls(const Network& net, const UnitFactors& units, HydraulicTables* tables,
                        TableError* error);

// The link state a control changes.
struct ControlledLinks {
  Status* status;
  double* setting;
  double* flow;
};

// Applies the level, timer and clock-time controls that act at time 0 to the initial state; a
// control that changes a PCV's setting gives it the loss coefficient of that setting.
void ApplyStartControls(const Network& net, HydraulicTables& tables, const double* head,
                        ControlledLinks links);

// Applies the junction pressure controls to a converged solution; true when a link changed.
bool ApplyPressureControls(const HydraulicTables& tables, const double* head,
                           ControlledLinks links);

}  // namespace vorta::hydraulics
