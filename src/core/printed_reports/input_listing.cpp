/*
 * Prints a network's input data by placing fixed texts and model values at fixed columns of a
 * ReportPage. The headings are constant tables of columns, and the row code places its values
 * under them with column numbers of its own, so a column moved in one has to be moved in the
 * other. LinesLeft on the page falls as lines are ended and decides where a section breaks and
 * repeats its heading.
 */
#include "core/printed_reports/input_listing.h"

#include <algorithm>
#include <string>

#include "core/model/network_model.h"
#include "core/printed_reports/items_of_type.h"
#include "core/printed_reports/report_page.h"
#include "core/printed_reports/report_section.h"
#include "core/model/equipment_data.h"

namespace vorta {
namespace {

// The values are the title with its column, the column and length of its underline, the column
// texts, then the column and length of the lower hyphens. Here 11 hyphens match the 11 characters
// of the title, and 64 hyphens from column 10 end at column 73.
const SectionHeading kLiquidHeading{
    {34, "LIQUID DATA"},
    34,
    11,
    {{10, "LIQUID"}, {30, "DENSITY [LB/FT3]"}, {56, "VISCOSITY [CP]"}},
    10,
    64};

// Each heading is built once and kept, so the returned reference stays valid while a section
// reprints it after page breaks. A type other than pipe, valve or pump gets the inlet/outlet
// heading, the same fallback EquipmentRow takes.
const SectionHeading& EquipmentHeading(int type) {
  static const SectionHeading pipe{{35, "PIPE DATA"},
                                   35,
                                   9,
                                   {{10, "NAME"},
                                    {20, "UpNode"},
                                    {30, "DnNode"},
                                    {38, "DIAM [in]"},
                                    {48, "LENGTH [ft]"},
                                    {62, "REL. ROUGH."}},
                                   10,
                                   64};
  static const SectionHeading valve{
      {35, "VALVE DATA"},
      35,
      10,
      {{10, "NAME"}, {20, "UpNode"}, {30, "DnNode"}, {40, "VALVE Cv"}},
      10,
      64};
  static const SectionHeading pump{{35, "PUMP DATA"},
                                   35,
                                   9,
                                   {{10, "NAME"},
                                    {18, "UpNode"},
                                    {26, "DnNode"},
                                    {34, "P(0%)"},
                                    {42, "P(50%)"},
                                    {50, "P(100%)"},
                                    {58, " P(150%)"},
                                    {68, "Rated Flow"}},
                                   10,
                                   69};
  // The underline starts one column left of the title.
  static const SectionHeading inOut{
      {33, "IN/OUTLET DATA"}, 32, 14, {{25, "NAME"}, {33, "DnNode"}, {45, "PRESSURE"}}, 25, 28};
  switch (type) {
    case TypePipe: return pipe;
    case TypeValve: return valve;
    case TypePump: return pump;
    default: return inOut;
  }
}

const SectionHeading kNodeHeading{
    {35, "NODE DATA"}, 35, 9, {{20, "NODE NAME"}, {35, "ELEVATION"}, {50, "FLOWRATE"}}, 20, 40};

void LiquidSection(ReportPage& page, const NetworkModel& m) {
  PrintSectionHeading(page, kLiquidHeading);
  page.Place(10, m.LiquidName);
  page.PlaceNumber(33, m.LiquidDensity);
  page.PlaceNumberCut(56, m.LiquidViscosity, 6);
  page.EndLine();
  page.SectionEnd();
}

// A text may fill the columns up to the next item's column; a longer one pushes the rest of the
// row onto a continuation line. A pipe name at column 10 has 10 characters before the node name at
// column 20, a pump name only 8 before column 18.
void EquipmentRow(ReportPage& page, const Equipment& e) {
  switch (e.EType) {
    case TypePipe:
      page.Place(10, e.EName);
      page.Place(20, e.UpNode);
      page.Place(30, e.DnNode);
      page.PlaceNumber(40, PipeDiameter(e));
      page.PlaceNumber(50, PipeLength(e));
      page.PlaceNumberCut(62, PipeRoughnessRatio(e), 9);
      break;
    case TypeValve:
      page.Place(10, e.EName);
      page.Place(20, e.UpNode);
      page.Place(30, e.DnNode);
      page.PlaceNumberCut(40, ValveCv(e), 8);
      break;
    case TypePump:
      page.Place(10, e.EName);
      page.Place(18, e.UpNode);
      page.Place(26, e.DnNode);
      page.PlaceNumber(34, PumpBlockPressure(e));
      page.PlaceNumber(42, PumpPressureAtHalfFlow(e));
      page.PlaceNumber(50, PumpPressureAtRatedFlow(e));
      page.PlaceNumber(59, PumpPressureAtOneAndHalfFlow(e));
      page.PlaceNumber(70, PumpRatedFlow(e));
      break;
    default:
      page.Place(25, e.EName);
      page.Place(34, e.DnNode);
      page.PlaceNumberCut(46, BoundaryPressure(e), 8);
      break;
  }
  page.EndLine();
}

// A page that fills up after a row continues the section under its heading on the next page.
void EquipmentSection(ReportPage& page, const NetworkModel& m, int type) {
  const SectionHeading& heading = EquipmentHeading(type);
  // Seven lines hold the five of the heading and two more, so a heading is not printed at the foot
  // of a page without room for a row.
  BeginSection(page, heading, 7);
  for (int i : ItemsOfType(m, type)) {
    EquipmentRow(page, m.EquipmentTable[static_cast<std::size_t>(i)]);
    ContinueSectionWhenFull(page, heading);
  }
  page.SectionEnd();
}

void NodeSection(ReportPage& page, const NetworkModel& m) {
  BeginSection(page, kNodeHeading, 7);
  // Node records are read from index 1, and the cap keeps the index within MaxNodes whatever the
  // count says.
  const int count = std::min(m.NodeCount, MaxNodes);
  for (int n = 1; n <= count; ++n) {
    const Node& node = m.NodeTable[static_cast<std::size_t>(n)];
    page.Place(20, node.NodeName);
    page.PlaceNumber(38, node.NodeElev);
    page.PlaceNumber(52, node.NetFlow);
    page.EndLine();
    ContinueSectionWhenFull(page, kNodeHeading);
  }
}

}  // namespace

void WriteInputListing(const NetworkModel& model, ReportPage& page) {
  page.PrintPageHeading();
  LiquidSection(page, model);
  const struct {
    int type;
    int count;
  } sections[] = {{TypePipe, model.PipeCount},
                  {TypeValve, model.ValveCount},
                  {TypePump, model.PumpCount},
                  {TypeInOut, model.InOutCount}};
  // The count only decides whether a section is printed; its rows are found by EType, so counts
  // and table have to agree. With a ValveCount of 0, valve records in the table would not be
  // listed.
  for (const auto& s : sections)
    if (s.count > 0) EquipmentSection(page, model, s.type);
  if (model.NodeCount > 0) NodeSection(page, model);
  page.FormFeed();
}

void WriteInputListing(const NetworkModel& model, std::ostream& out) {
  ReportPage page(model, StreamOutput(out));
  WriteInputListing(model, page);
}

}  // namespace vorta
