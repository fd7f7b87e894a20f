// What an extended-period run carries from one hydraulic step to the next, in the engine's units
// (ft, ft^3/s, settings as the engine holds them): the time, every node's head (the tanks' water
// surfaces among them), every link's flow, status and setting, the emitters' flows and the
// nodes' outflows (a fixed-grade node's: its net inflow, + filling). The next step's iterations
// start from it, as EPANET's start from the last step's solution.
#pragma once

#include <vector>

#include "core/hydraulics/hydraulic_tables.h"

namespace vorta::hydraulics {

struct RunState {
  long time = 0;                    // s since the start of the run
  std::vector<double> head;         // ft, by node
  std::vector<double> flow;         // ft^3/s, by link
  std::vector<Status> status;       // by link
  std::vector<double> setting;      // pump speed or valve setting; kMissing: none in force
  std::vector<double> emitterFlow;  // ft^3/s, by node
  std::vector<double> nodeDemand;   // ft^3/s, by node: a junction's outflow, a tank's inflow
  double systemDemand = 0;          // ft^3/s: the junctions' positive demands together
  // ft^3/s, by link: the design flow a constant-power pump restarts from when a control or rule
  // reopens it (EPANET's resetpumpflow()); kMissing for every other link. Empty: no such pump.
  std::vector<double> restartFlow;
  // By link: a PCV's loss coefficient at its setting (EPANET's R, Q^2 basis), which a control
  // or rule that changes the setting recomputes (PcvLossAt); unused for other links. Empty: no
  // PCV.
  std::vector<double> pcvLoss;
};

}  // namespace vorta::hydraulics
