// The readable results of `vorta solve NET.inp` (no --json): a line saying how the solve ended,
// then a table of the nodes and a table of the links, the units in the headings:
//
//   Net1: converged in 5 iterations, relative error 1.2e-06
//
//   Node       Kind      Elevation [ft]   Head [ft]  Pressure [psi]  Demand [gpm]
//   10         junction          710.00     1004.54          127.54          0.00
//   ...
//   Link       Kind  Up     Dn      Flow [gpm]  Velocity [ft/s]  Head loss [ft]  Status
//   10         pipe  10     11         1866.17             3.78            0.02  open
//
// Names are UTF-8 (NameText); columns are as wide as their longest entry.
#pragma once

#include <string>
#include <vector>

#include "batch/solve/network_figures.h"
#include "core/hydraulics/solve.h"
#include "core/network/network.h"

namespace vorta {

std::string NetworkTable(const std::string& title, const Network& net,
                         const hydraulics::SolveSummary& summary, const NetworkFigures& figures,
                         const std::vector<hydraulics::LinkState>& status);

}  // namespace vorta
