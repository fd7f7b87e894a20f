/*
 * Writes a model's input data as printed pages: the liquid, then a section for each equipment type
 * that has items, then the nodes. Everything goes through one ReportPage, whose LinesLeft decides
 * where pages break, so the sections must be written in printing order. Each equipment section
 * scans the whole table and picks out its own type. The same writer serves a stream and the
 * application's print command.
 */
#include "reports/input_listing.h"

#include <algorithm>
#include <string>
#include <vector>

#include "model/network_model.h"
#include "reports/printed_report.h"
#include "reports/report_page.h"
#include "shell/app.h"

namespace vorta {
namespace {

// A column heading item: its column and text.
struct Label {
  int column;
  const char* text;
};

// The fixed parts of one equipment section, kept as data so that the heading can be repeated
// unchanged after a page break. `underline` and `hyphens` are lengths, starting at
// `underlineColumn` and `hyphenColumn`.
struct SectionLayout {
  int titleColumn;
  const char* title;
  int underlineColumn;
  int underline;
  std::vector<Label> headings;
  int hyphenColumn;
  int hyphens;
};

// The layouts are static, so the returned reference stays valid after the call. A type other than
// pipe, valve or pump gets the inlet/outlet layout, matching the default case of EquipmentRow.
const SectionLayout& LayoutFor(int type) {
  static const SectionLayout pipe{
      35, "PIPE DATA", 35, 9,
      {{10, "NAME"}, {20, "UpNode"}, {30, "DnNode"}, {38, "DIAM [in]"}, {48, "LENGTH [ft]"},
       {62, "REL. ROUGH."}},
      10, 64};
  static const SectionLayout valve{
      35, "VALVE DATA", 35, 10, {{10, "NAME"}, {20, "UpNode"}, {30, "DnNode"}, {40, "VALVE Cv"}},
      10, 64};
  // The leading blank of " P(150%)" at column 58 puts its P at column 59, where EquipmentRow
  // places D4.
  static const SectionLayout pump{
      35, "PUMP DATA", 35, 9,
      {{10, "NAME"}, {18, "UpNode"}, {26, "DnNode"}, {34, "P(0%)"}, {42, "P(50%)"},
       {50, "P(100%)"}, {58, " P(150%)"}, {68, "Rated Flow"}},
      10, 69};
  // The underline starts one column left of the title.
  static const SectionLayout inOut{
      33, "IN/OUTLET DATA", 32, 14, {{25, "NAME"}, {33, "DnNode"}, {45, "PRESSURE"}}, 25, 28};
  switch (type) {
    case TypePipe: return pipe;
    case TypeValve: return valve;
    case TypePump: return pump;
    default: return inOut;
  }
}

// Takes five lines: title, underline, an empty line, column headings and hyphens. The page-break
// limits in the callers depend on this height.
void SectionHeading(ReportPage& page, const SectionLayout& s) {
  page.Place(s.titleColumn, s.title);
  page.EndLine();
  page.PlaceHyphens(s.underlineColumn, s.underline);
  page.EndLine();
  page.EndLine();
  for (const Label& l : s.headings) page.Place(l.column, l.text);
  page.EndLine();
  page.PlaceHyphens(s.hyphenColumn, s.hyphens);
  page.EndLine();
}

void LiquidSection(ReportPage& page, const NetworkModel& m) {
  page.Place(34, "LIQUID DATA");
  page.EndLine();
  page.PlaceHyphens(34, 11);
  page.EndLine();
  page.EndLine();
  page.Place(10, "LIQUID");
  page.Place(30, "DENSITY [LB/FT3]");
  page.Place(56, "VISCOSITY [CP]");
  page.EndLine();
  page.PlaceHyphens(10, 64);
  page.EndLine();
  page.Place(10, m.LiquidName);
  page.PlaceNumber(33, m.LiquidDensity);
  page.PlaceNumberCut(56, m.LiquidViscosity, 6);
  page.EndLine();
  page.SectionEnd();
}

// The columns here must be kept in step with the headings in LayoutFor; some numbers start a
// little right of their heading, such as a pipe's D1 at 40 under a heading at 38. D1 to D5 mean
// different things for each type, and unused ones can keep values from an earlier type of the same
// item, so each case prints only its own.
void EquipmentRow(ReportPage& page, const Equipment& e) {
  switch (e.EType) {
    case TypePipe:
      page.Place(10, e.EName);
      page.Place(20, e.UpNode);
      page.Place(30, e.DnNode);
      page.PlaceNumber(40, e.D1);
      page.PlaceNumber(50, e.D2);
      page.PlaceNumberCut(62, e.D3, 9);
      break;
    case TypeValve:
      page.Place(10, e.EName);
      page.Place(20, e.UpNode);
      page.Place(30, e.DnNode);
      page.PlaceNumberCut(40, e.D1, 8);
      break;
    case TypePump:
      page.Place(10, e.EName);
      page.Place(18, e.UpNode);
      page.Place(26, e.DnNode);
      page.PlaceNumber(34, e.D1);
      page.PlaceNumber(42, e.D2);
      page.PlaceNumber(50, e.D3);
      page.PlaceNumber(59, e.D4);
      page.PlaceNumber(70, e.D5);
      break;
    // An inlet/outlet is listed with its downstream node only, and its D1 is the pressure.
    default:
      page.Place(25, e.EName);
      page.Place(34, e.DnNode);
      page.PlaceNumberCut(46, e.D1, 8);
      break;
  }
  page.EndLine();
}

void EquipmentSection(ReportPage& page, const NetworkModel& m, int type) {
  const SectionLayout& layout = LayoutFor(type);
  // Five heading lines and one row need six lines, so a page with six or fewer left is ended
  // first. This keeps a heading from standing at the foot of a page without its data.
  if (page.LinesLeft <= 6) page.PageBreak();
  SectionHeading(page, layout);
  // Items are stored from slot 1, so the loop runs up to and including `count`. The limit keeps a
  // count above MaxEquipment from reading past the last slot.
  const int count = std::min(m.EquipmentCount, MaxEquipment);
  for (int i = 1; i <= count; ++i) {
    const Equipment& e = m.EquipmentTable[static_cast<std::size_t>(i)];
    if (e.EType != type) continue;
    EquipmentRow(page, e);
    // LinesLeft is tested after each row, and the heading is repeated so that the columns on the
    // next page are still labelled.
    if (page.LinesLeft <= 0) {
      page.PageBreak();
      SectionHeading(page, layout);
    }
  }
  page.SectionEnd();
}

void NodeSectionHeading(ReportPage& page) {
  page.Place(35, "NODE DATA");
  page.EndLine();
  page.PlaceHyphens(35, 9);
  page.EndLine();
  page.EndLine();
  page.Place(20, "NODE NAME");
  page.Place(35, "ELEVATION");
  page.Place(50, "FLOWRATE");
  page.EndLine();
  page.PlaceHyphens(20, 40);
  page.EndLine();
}

// Lists the nodes in table order from slot 1, with the same page-break rules as the equipment
// sections. It needs no SectionEnd, since WriteInputListing ends the page right after it.
void NodeSection(ReportPage& page, const NetworkModel& m) {
  if (page.LinesLeft <= 6) page.PageBreak();
  NodeSectionHeading(page);
  const int count = std::min(m.NodeCount, MaxNodes);
  for (int n = 1; n <= count; ++n) {
    const Node& node = m.NodeTable[static_cast<std::size_t>(n)];
    page.Place(20, node.NodeName);
    page.PlaceNumber(38, node.NodeElev);
    page.PlaceNumber(52, node.NetFlow);
    page.EndLine();
    if (page.LinesLeft <= 0) {
      page.PageBreak();
      NodeSectionHeading(page);
    }
  }
}

}  // namespace

// The page heading must come first and the form feed last, because the sections only add lines
// between them. A type whose count in the model is 0 gets no section at all, not even a heading;
// the same holds for the nodes.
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
  for (const auto& s : sections)
    if (s.count > 0) EquipmentSection(page, model, s.type);
  if (model.NodeCount > 0) NodeSection(page, model);
  page.FormFeed();
}

// Builds a page that writes to `out` and runs the same listing on it, so both routes share one
// layout.
void WriteInputListing(const NetworkModel& model, std::ostream& out) {
  ReportPage page(model, StreamOutput(out));
  WriteInputListing(model, page);
}

void PrintInputListing(App& app) {
  PrintReport(app, [&app](ReportPage& page) { WriteInputListing(app.model, page); });
}

}  // namespace vorta
