/*
 * Prints a solved network: flow sections for pumps, inlets/outlets, pipes and valves, then a
 * pressure and flow balance for each node. The model, the compiled network and the solver state
 * are read side by side through shared numbers: an equipment slot finds the item, its flow and its
 * end nodes, and a node number finds the name, head and imbalance. All three must therefore come
 * from the same compile, since compiling reorders items and renumbers nodes. Pages break on the
 * LinesLeft of the one ReportPage passed through.
 */
#include "reports/results_report.h"

#include <algorithm>
#include <string>

#include "compiler/compiled_network.h"
#include "model/network_model.h"
#include "reports/printed_report.h"
#include "reports/report_page.h"
#include "reports/reported_values.h"
#include "shell/app.h"
#include "solver/solver_state.h"

namespace vorta {
namespace {

// Section heading of the flowrate section of one equipment type: title, underline, an empty
// line, the column headings and their line of hyphens (5 lines).
void FlowSectionHeading(ReportPage& page, int type) {
  // Inlets/outlets have one node and so no upstream pressure or DELTA-P, which is why their
  // heading is written apart from the other three types.
  if (type == TypeInOut) {
    page.Place(29, "INLET/OUTLET FLOWRATES");
    page.EndLine();
    page.PlaceHyphens(29, 22);
    page.EndLine();
    page.EndLine();
    page.Place(15, "IN/OUTLET");
    page.Place(30, "FLOWRATE");
    page.Place(45, "DnNode PRESSURE");
    page.EndLine();
    page.PlaceHyphens(15, 50);
    page.EndLine();
    return;
  }
  struct Heading {
    int column;
    const char* title;
    const char* kind;
    int hyphens;
  };
  // A type that is neither pump nor pipe gets the valve heading here, inlets/outlets having
  // already returned above.
  const Heading h = type == TypePump    ? Heading{33, "PUMP FLOWRATES", "PUMP", 69}
                    : type == TypePipe  ? Heading{33, "PIPE FLOWRATES", "PIPE", 72}
                                        : Heading{32, "VALVE FLOWRATES", "VALVE", 69};
  // Held as a string so that the underline takes its length from the title: "PUMP FLOWRATES" gives
  // 14 hyphens.
  const std::string title = h.title;
  page.Place(h.column, title);
  page.EndLine();
  page.PlaceHyphens(h.column, static_cast<int>(title.size()));
  page.EndLine();
  page.EndLine();
  page.Place(5, h.kind);
  page.Place(15, "FLOWRATE");
  page.Place(30, "UpNode PRESSURE");
  page.Place(50, "DnNode PRESSURE");
  page.Place(70, "DELTA-P");
  page.EndLine();
  page.PlaceHyphens(5, h.hyphens);
  page.EndLine();
}

// `i` must be a slot that holds an item in the compiled network, because the same number indexes
// the equipment table, the flows and both node index tables. The columns must match those of
// FlowSectionHeading.
void FlowRow(ReportPage& page, const NetworkModel& model, const CompiledNetwork& net,
             const SolverState& solver, int i) {
  const Equipment& e = model.EquipmentTable[static_cast<std::size_t>(i)];
  const double flow = ReportedFlow(solver, i);
  const double down = ReportedPressure(model, solver, net.DownIndex[static_cast<std::size_t>(i)]);
  // Returns before UpIndex is read, as an inlet/outlet is reported by its downstream node only.
  if (e.EType == TypeInOut) {
    page.Place(15, e.EName);
    page.PlaceNumber(30, flow);
    page.Place(45, e.DnNode + " =");
    page.PlaceNumber(54, down);
    page.EndLine();
    return;
  }
  // The order of the two pressures sets the sign of the difference below: a pump going from 20 to
  // 65.5 shows 45.5, and a pipe going from 65.5 to 60.2 shows 5.3. A negative figure means a pump
  // with a pressure loss, or a pipe or valve whose downstream pressure is the higher one.
  const double up = ReportedPressure(model, solver, net.UpIndex[static_cast<std::size_t>(i)]);
  // Pipes and valves: the pressure drop in the flow direction; pumps: the pressure rise.
  const double delta = e.EType == TypePump ? ShownDifference(down, up) : ShownDifference(up, down);
  page.Place(5, e.EName);
  page.PlaceNumber(15, flow);
  page.Place(30, e.UpNode + " =");
  page.PlaceNumber(40, up);
  page.Place(50, e.DnNode + " =");
  page.PlaceNumber(60, down);
  page.PlaceNumber(70, delta);
  page.EndLine();
}

void FlowSection(ReportPage& page, const NetworkModel& model, const CompiledNetwork& net,
                 const SolverState& solver, int type) {
  // Room for the five heading lines and one row is enough to start the section, so a page with
  // exactly six lines left is still used.
  if (page.LinesLeft < 6) page.PageBreak();
  FlowSectionHeading(page, type);
  // Slots count from 1, and the limit holds the loop inside the table if the count exceeds
  // MaxEquipment.
  const int count = std::min(model.EquipmentCount, MaxEquipment);
  for (int i = 1; i <= count; ++i) {
    if (model.EquipmentTable[static_cast<std::size_t>(i)].EType != type) continue;
    FlowRow(page, model, net, solver, i);
    if (page.LinesLeft <= 0) {  // the section goes on under the heading of the next page
      page.PageBreak();
      FlowSectionHeading(page, type);
    }
  }
  page.SectionEnd();
}

void NodeSectionHeading(ReportPage& page) {
  page.Place(32, "NODE FLOWRATE ERROR");
  page.EndLine();
  page.PlaceHyphens(32, 19);
  page.EndLine();
  page.EndLine();
  page.Place(20, "NODE");
  page.Place(30, "PRESSURE");
  page.Place(45, "NODE FLOWRATE ERROR");
  page.EndLine();
  page.PlaceHyphens(20, 50);
  page.EndLine();
}

// Follows the compiled numbering from 1, taking names from the compiled network and not from the
// model's node table.
void NodeSection(ReportPage& page, const NetworkModel& model, const CompiledNetwork& net,
                 const SolverState& solver) {
  if (page.LinesLeft <= 6) page.PageBreak();
  NodeSectionHeading(page);
  const int count = std::min(net.CompiledNodeCount, MaxCompiledNodes);
  for (int n = 1; n <= count; ++n) {
    // Tested before a row is written, so a page filled by the last node is not followed by a
    // heading with nothing under it.
    if (page.LinesLeft <= 0) {
      page.PageBreak();
      NodeSectionHeading(page);
    }
    page.Place(20, net.CompiledNodes[static_cast<std::size_t>(n)]);
    // The node number serves both as the index of the head and as the index of the elevation in
    // the model's node table, so the two numberings must agree. Past MaxNodes the elevation counts
    // as 0.
    page.PlaceNumber(30, ReportedPressure(model, solver, n));
    // The nodes of inlets/outlets have no balance of their own.
    page.PlaceNumber(45, n <= net.InteriorNodeCount
                             ? solver.NodeImbalance[static_cast<std::size_t>(n)]
                             : 0.0);
    page.EndLine();
  }
}

}  // namespace

// Equipment types with a count of 0 are left out, but the node section is written in every case.
// The page heading has to come first and the form feed last.
void WriteResultsReport(const NetworkModel& model, const CompiledNetwork& net,
                        const SolverState& solver, ReportPage& page) {
  page.PrintPageHeading();
  const struct {
    int type;
    int count;
  } sections[] = {{TypePump, model.PumpCount},
                  {TypeInOut, model.InOutCount},
                  {TypePipe, model.PipeCount},
                  {TypeValve, model.ValveCount}};
  for (const auto& s : sections)
    if (s.count > 0) FlowSection(page, model, net, solver, s.type);
  NodeSection(page, model, net, solver);
  page.FormFeed();
}

// Runs the report above on a page that writes to `out`, so a stream gets the same layout as the
// print command.
void WriteResultsReport(const NetworkModel& model, const CompiledNetwork& net,
                        const SolverState& solver, std::ostream& out) {
  ReportPage page(model, StreamOutput(out));
  WriteResultsReport(model, net, solver, page);
}

// Takes the model, network and solver state from the application as they stand; it neither
// compiles nor solves, so both must have been done beforehand.
void PrintResults(App& app) {
  PrintReport(app, [&app](ReportPage& page) {
    WriteResultsReport(app.model, app.net, app.solver, page);
  });
}

}  // namespace vorta
