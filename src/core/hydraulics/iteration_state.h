// What the global gradient iterations change, by element id, in engine units: heads, flows,
// link statuses and settings, the linearised coefficients of the links, and the outflows of the
// junctions (demand, emitter). Allocated once per solve; no iteration allocates.
#pragma once

#include <vector>

#include "core/hydraulics/hydraulic_tables.h"
#include "core/hydraulics/solve.h"

namespace vorta::hydraulics {

struct IterationState {
  std::vector<double> head;         // ft, every node
  std::vector<double> flow;         // ft^3/s, every link
  std::vector<Status> status;       // every link
  std::vector<double> setting;      // pump speed or valve setting (kMissing: not in force)
  std::vector<double> p, y;         // the links' coefficients (link_laws.h)
  std::vector<double> demandFlow;   // ft^3/s delivered (the full demand under DDA)
  std::vector<double> emitterFlow;  // ft^3/s
  std::vector<double> leakFixed, leakVariable;  // ft^3/s: pipe leakage (when the network leaks)
  std::vector<double> nodeDemand;  // ft^3/s: a junction's outflow, a fixed node's net inflow
  std::vector<double> xflow;       // ft^3/s: each node's flow excess in the assembly
  double relaxFactor = 1.0;
  int iteration = 0;
  std::vector<StatusChange>* changes = nullptr;  // where status changes are recorded
};

// The reported state of an internal status.
LinkState ReportedState(Status s);

// Records that link k changed from `before` to its present status.
void NoteStatusChange(IterationState& st, ElementId k, Status before);

}  // namespace vorta::hydraulics
