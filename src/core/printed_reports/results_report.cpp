/*
 * Prints solved flows and pressures on a ReportPage, first by equipment type and then by compiled
 * node. Each flow row takes its names from the equipment record and its figures from ReportedItem,
 * which looks up the item's end nodes in the compiled network. The model, compiled network and
 * solver state therefore have to belong to the same solve, with slots and node numbers that match.
 * Section breaks follow the page's LinesLeft, as rows are ended.
 */
#include "core/printed_reports/results_report.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "core/compiler/compiled_network.h"
#include "core/model/network_model.h"
#include "core/printed_reports/items_of_type.h"
#include "core/printed_reports/report_page.h"
#include "core/printed_reports/report_section.h"
#include "core/printed_reports/reported_values.h"
#include "core/solver/solver_state.h"

namespace vorta {
namespace {

// The flowrate section headings. The inlets/outlets have no upstream node and no difference.
SectionHeading ElementFlowHeading(int titleColumn, std::string_view title, std::string_view kind,
                                  int hyphens) {
  // The underline starts under the title and takes its length from it, so a new title needs no
  // count of hyphens. The heading keeps views of the texts, not copies; the string literals passed
  // by FlowHeading last as long as its static headings.
  return {{titleColumn, title},
          titleColumn,
          static_cast<int>(title.size()),
          {{5, kind},
           {15, "FLOWRATE"},
           {30, "UpNode PRESSURE"},
           {50, "DnNode PRESSURE"},
           {70, "DELTA-P"}},
          5,
          hyphens};
}

const SectionHeading& FlowHeading(int type) {
  static const SectionHeading pump = ElementFlowHeading(33, "PUMP FLOWRATES", "PUMP", 69);
  static const SectionHeading pipe = ElementFlowHeading(33, "PIPE FLOWRATES", "PIPE", 72);
  static const SectionHeading valve = ElementFlowHeading(32, "VALVE FLOWRATES", "VALVE", 69);
  static const SectionHeading inOut{{29, "INLET/OUTLET FLOWRATES"},
                                    29,
                                    22,
                                    {{15, "IN/OUTLET"}, {30, "FLOWRATE"}, {45, "DnNode PRESSURE"}},
                                    15,
                                    50};
  switch (type) {
    case TypePump: return pump;
    case TypePipe: return pipe;
    case TypeValve: return valve;
    default: return inOut;
  }
}

const SectionHeading kNodeHeading{{32, "NODE FLOWRATE ERROR"},
                                  32,
                                  19,
                                  {{20, "NODE"}, {30, "PRESSURE"}, {45, "NODE FLOWRATE ERROR"}},
                                  20,
                                  50};

// Each pressure follows its node's name, as in "N2 =" at column 50 and the value at column 60.
// That leaves room for a name of 8 characters plus the two of " ="; for an inlet/outlet, with
// columns 45 and 54, it is 7. A longer name moves the value to a continuation line.
void FlowRow(ReportPage& page, const NetworkModel& model, const CompiledNetwork& net,
             const SolverState& solver, int i) {
  const Equipment& e = model.EquipmentTable[static_cast<std::size_t>(i)];
  const ItemResults r = ReportedItem(model, net, solver, i);
  if (e.EType == TypeInOut) {
    page.Place(15, e.EName);
    page.PlaceNumber(30, r.flow);
    page.Place(45, e.DnNode + " =");
    page.PlaceNumber(54, r.down);
  } else {
    page.Place(5, e.EName);
    page.PlaceNumber(15, r.flow);
    page.Place(30, e.UpNode + " =");
    page.PlaceNumber(40, r.up);
    page.Place(50, e.DnNode + " =");
    page.PlaceNumber(60, r.down);
    page.PlaceNumber(70, r.difference);
  }
  page.EndLine();
}

// A page that fills up after a row continues the section under its heading on the next page.
void FlowSection(ReportPage& page, const NetworkModel& model, const CompiledNetwork& net,
                 const SolverState& solver, int type) {
  const SectionHeading& heading = FlowHeading(type);
  // Six lines are the five of the heading and one row, so a section starts on a page only if its
  // first row fits there too.
  BeginSection(page, heading, 6);
  for (int i : ItemsOfType(model, type)) {
    FlowRow(page, model, net, solver, i);
    ContinueSectionWhenFull(page, heading);
  }
  page.SectionEnd();
}

// Here the page is tested before each row, so a full page after the last node stays as it is.
void NodeSection(ReportPage& page, const NetworkModel& model, const CompiledNetwork& net,
                 const SolverState& solver) {
  BeginSection(page, kNodeHeading, 7);
  // Compiled nodes are numbered from 1, and the cap keeps the index within MaxCompiledNodes.
  const int count = std::min(net.CompiledNodeCount, MaxCompiledNodes);
  for (int n = 1; n <= count; ++n) {
    // The first row cannot trigger a break, since BeginSection leaves at least two lines after the
    // heading.
    ContinueSectionWhenFull(page, kNodeHeading);
    page.Place(20, net.CompiledNodes[static_cast<std::size_t>(n)]);
    // Nodes up to InteriorNodeCount show the solver's imbalance and later ones show 0, so the loop
    // relies on interior nodes being numbered first. With 5 interior nodes out of 7, nodes 6 and 7
    // print 0.
    page.PlaceNumber(30, ReportedPressure(model, solver, n));
    // The nodes of inlets/outlets have no balance of their own.
    page.PlaceNumber(
        45, n <= net.InteriorNodeCount ? solver.NodeImbalance[static_cast<std::size_t>(n)] : 0.0);
    page.EndLine();
  }
}

}  // namespace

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
  // A section appears by its count, but its rows are found by EType, so the two have to agree.
  for (const auto& s : sections)
    if (s.count > 0) FlowSection(page, model, net, solver, s.type);
  // Printed without a count test: with no compiled nodes the heading stands alone. The form feed
  // that follows closes this section, which has no section end of its own.
  NodeSection(page, model, net, solver);
  page.FormFeed();
}

void WriteResultsReport(const NetworkModel& model, const CompiledNetwork& net,
                        const SolverState& solver, std::ostream& out) {
  // The page refers to the stream through its output function and is gone before this function
  // returns, so the stream only has to last for the call.
  ReportPage page(model, StreamOutput(out));
  WriteResultsReport(model, net, solver, page);
}

}  // namespace vorta
