// The laws of what leaves a junction other than its links, as EPANET models them (hydcoeffs.c):
// an emitter is a pipe to a reservoir at the junction's elevation with head loss Ke q^n; a
// pressure-dependent demand is one whose head loss rises from the minimum pressure at no flow to
// the required pressure at the full demand. Each gives the head loss at a flow and its gradient.
#pragma once

#include "core/hydraulics/hydraulic_tables.h"

namespace vorta::hydraulics {

struct NodeLaw {
  double hloss = 0;  // ft
  double hgrad = 0;  // ft per ft^3/s
};

// The emitter of junction i at outflow q (EPANET's emitterheadloss()).
NodeLaw EmitterLaw(const HydraulicTables& t, ElementId i, double q);

// A pressure-dependent demand d of full demand dfull over the pressure range dp, with exponent
// n = 1 / PRESSURE EXPONENT (EPANET's demandheadloss()).
NodeLaw DemandLaw(double d, double dfull, double dp, double n);

// A junction's pipe leakage at flows qfa (fixed area) and qva (variable area): each inverted
// leak law h = c q^(1/n) (n 0.5 and 1.5) with a barrier against negative flow (EPANET's
// leakage_headloss()). A law with a coefficient of 0 gives 0 and 0.
struct LeakLaws {
  NodeLaw fixed, variable;
};
LeakLaws LeakageLaw(const HydraulicTables& t, ElementId i, double qfa, double qva);

}  // namespace vorta::hydraulics
