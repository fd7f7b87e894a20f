// The values the results tables and the printed results report show, derived from the solver's
// tables when they are shown. Both the screen and the printer use these, so they always agree.
#pragma once

namespace vorta {

struct NetworkModel;
struct CompiledNetwork;
struct SolverState;

// A value rounded down to a multiple of 0.1 (-2.34 becomes -2.4). A value less than a millionth
// of a tenth below a multiple counts as that multiple, so that a boundary pressure of 20 psig,
// which comes back from its head with a residue of about 1e-14, is reported as 20.
double RoundedDownToTenth(double value);

// The reported flowrate of equipment slot i [gpm].
double ReportedFlow(const SolverState& solver, int slot);

// The pressure of compiled node n [psig], not rounded: its head less the elevation term above
// the datum. The node records are in compiled order once a solve has run, so the elevation of
// compiled node n is that of node record n. Node 0 (an item never compiled) has 0 head.
double NodePressure(const NetworkModel& model, const SolverState& solver, int node);

// The reported pressure of compiled node n [psig]: NodePressure rounded down to a tenth.
double ReportedPressure(const NetworkModel& model, const SolverState& solver, int node);

// The difference `from` - `to` of two shown values, computed from their number texts and shown
// with one decimal like the values it comes from (40 - 34.2 is 5.8).
double ShownDifference(double from, double to);

// What the tables and the report show of one equipment item: its flowrate, the pressures of its
// upstream and downstream nodes and their difference: the drop in the flow direction for pipes
// and valves, the rise for a pump. An inlet/outlet uses only its flowrate and downstream pressure.
struct ItemResults {
  double flow = 0;
  double up = 0;
  double down = 0;
  double difference = 0;
};
ItemResults ReportedItem(const NetworkModel& model, const CompiledNetwork& net,
                         const SolverState& solver, int slot);

}  // namespace vorta
