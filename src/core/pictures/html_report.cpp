/*
 * Builds the report page by appending markup to one string from top to bottom, so the order of the
 * statements in ReportHtml is the order of the page. Small helpers turn texts and numbers into
 * escaped or blank table cells, and ItemTables and NodeTable use them for the large tables. One
 * flag, c.solved, decides how rows are filled: without a solve the names stay and the result cells
 * are left empty, so each table keeps its shape. Figures arrive already converted to c.units; here
 * they only get decimals and a unit symbol in the heading.
 */
#include "core/pictures/html_report.h"

#include <cmath>
#include <cstdio>

#include "core/model/network_model.h"
#include "core/pictures/svg_text.h"

namespace vorta {
namespace {

// This text goes into the style element unescaped, so it must stay free of "<" and "&" or the page
// stops being well-formed XML. The class names tie it to the markup written below, for instance
// "n" for number cells and "picture" for the section that gets its own printed page.
constexpr const char* StyleSheet = R"(
body { font-family: "DejaVu Sans", Arial, sans-serif; font-size: 10pt; color: #000; margin: 16px; }
h1 { font-size: 16pt; margin: 0 0 6px 0; }
h2 { font-size: 12pt; margin: 18px 0 6px 0; border-bottom: 1px solid #999; }
table { border-collapse: collapse; margin: 4px 0 10px 0; }
th, td { border: 1px solid #bbb; padding: 2px 6px; }
th { background: #eee; text-align: left; }
td.n { text-align: right; font-family: "DejaVu Sans Mono", monospace; }
.titles td, .summary td { border: none; padding: 1px 12px 1px 0; }
.problem { color: #b00000; font-weight: bold; }
.error td.sev { color: #b00000; font-weight: bold; }
.warning td.sev { color: #8a5a00; font-weight: bold; }
svg { max-width: 100%; height: auto; }
.plot { margin: 8px 0; }
@page { size: A4; margin: 14mm; }
@media print {
  body { margin: 0; }
  section.picture { break-before: page; break-after: page; }
  tr, .plot { break-inside: avoid; page-break-inside: avoid; }
  thead { display: table-header-group; }
  h2 { break-after: avoid; page-break-after: avoid; }
}
)";

// A whole SVG document without its XML declaration, to stand inside the page.
std::string InlineSvg(const std::string& svg) {
  // An XML declaration may stand only at the very start of a document, so everything before the
  // first "<svg" is dropped. Text without that tag gives an empty string, and the page then shows
  // nothing in its place.
  const std::size_t start = svg.find("<svg");
  return start == std::string::npos ? std::string() : svg.substr(start);
}

// An infinite or undefined value becomes an empty text, so the reader sees a blank cell rather
// than "inf" or "nan".
std::string Number(double v, int decimals) {
  return std::isfinite(v) ? ShortNumber(v, decimals) : "";
}

std::string Cell(const std::string& text) { return "<td>" + XmlText(text) + "</td>"; }
std::string NumberCell(double v, int decimals) {
  return "<td class=\"n\">" + Number(v, decimals) + "</td>";
}
// A figure that was not derived still gets its cell, because leaving it out would shift the rest
// of the row one column to the left.
std::string NumberCell(const std::optional<double>& v, int decimals) {
  return v ? NumberCell(*v, decimals) : "<td class=\"n\"></td>";
}
std::string EmptyCells(int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += "<td class=\"n\"></td>";
  return s;
}

// This also opens the body of the table, so a caller has to finish with both the closing tbody and
// the closing table tag. A thead element is what lets the print style repeat the headings on every
// page.
std::string Head(const std::vector<std::string>& columns) {
  std::string s = "<thead><tr>";
  for (const std::string& c : columns) s += "<th>" + XmlText(c) + "</th>";
  return s + "</tr></thead>\n<tbody>\n";
}

std::string Sym(Unit u) { return std::string(InfoOf(u).symbol); }

// Writes one table for each type that has items, in the order of `groups`, and then a plain table
// for items whose type fits none of them. The items are scanned again for each group, which keeps
// their given order within a table.
void ItemTables(std::string& out, const ReportContent& c) {
  const OutputUnits& u = c.units;
  const std::string q = "[" + Sym(u.flow) + "]";
  const std::string pg = "[" + GaugeSymbol(u.pressure) + "]";
  const std::string dp = "[" + Sym(u.pressure) + "]";
  const std::string len = "[" + Sym(u.length) + "]";
  struct Group {
    int type;
    const char* title;
    std::vector<std::string> columns;
  };
  // The headings must stay in step with the cells written further down, in order and in number,
  // because the count of blank cells for an unsolved model is taken from the size of `columns`.
  const std::vector<Group> groups = {
      {TypePipe,
       "Pipes",
       {"Pipe", "Upstream", "Downstream", "Flow " + q, "Upstream pressure " + pg,
        "Downstream pressure " + pg, "Velocity [" + Sym(u.velocity) + "]", "Reynolds number",
        "Friction factor", "Head loss " + dp, "Head loss " + len,
        "Head loss per 1000 " + Sym(u.length) + " " + len}},
      {TypeValve,
       "Valves",
       {"Valve", "Upstream", "Downstream", "Flow " + q, "Upstream pressure " + pg,
        "Downstream pressure " + pg, "Pressure drop " + dp}},
      {TypePump,
       "Pumps",
       {"Pump", "Suction", "Discharge", "Flow " + q, "Suction pressure " + pg,
        "Discharge pressure " + pg, "Pressure rise " + dp, "Head " + len, "Of rated flow [%]"}},
      {TypeInOut,
       "Inlets/outlets",
       {"Inlet/outlet", "Node", "Flow leaving the network " + q, "Pressure " + pg}},
  };
  for (const Group& g : groups) {
    bool any = false;
    for (const ItemFigures& i : c.figures.items) any = any || i.type == g.type;
    if (!any) continue;
    out += "<h3>" + std::string(g.title) + "</h3>\n<table class=\"items\">\n" + Head(g.columns);
    for (const ItemFigures& i : c.figures.items) {
      if (i.type != g.type) continue;
      out += "<tr class=\"item-row\">" + Cell(i.name);
      // An inlet/outlet has a single node, held in `dn`, so its row has no upstream cell and no
      // upstream pressure.
      if (g.type != TypeInOut) out += Cell(i.up);
      out += Cell(i.dn);
      // The columns left after the name and the node names. A pipe has 12 headings, less 3 gives 9
      // result cells: flow, two pressures and six pipe figures. An inlet/outlet has 4, less 2
      // gives flow and pressure.
      const int results = static_cast<int>(g.columns.size()) - (g.type == TypeInOut ? 2 : 3);
      if (!c.solved) {
        out += EmptyCells(results) + "</tr>\n";
        continue;
      }
      out += NumberCell(i.flow, 2);
      if (g.type != TypeInOut) out += NumberCell(i.upPressure, 2);
      out += NumberCell(i.dnPressure, 2);
      if (i.pipe)
        out += NumberCell(i.pipe->velocity, 3) + NumberCell(i.pipe->reynolds, 0) +
               NumberCell(i.pipe->frictionFactor, 5) + NumberCell(i.pipe->headLossPsi, 3) +
               NumberCell(i.pipe->headLossFt, 3) + NumberCell(i.pipe->headLossFtPer1000Ft, 3);
      else if (i.valve)
        out += NumberCell(i.valve->pressureDrop, 3);
      else if (i.pump)
        out += NumberCell(i.pump->pressureRise, 3) + NumberCell(i.pump->head, 2) +
               NumberCell(i.pump->percentOfRated, 1);
      out += "</tr>\n";
    }
    out += "</tbody></table>\n";
  }
  // Items with a type outside the known range would appear in no table above, so they are gathered
  // here by name and ends only. The test relies on TypePipe being the lowest and TypeInOut the
  // highest type number.
  bool untyped = false;
  for (const ItemFigures& i : c.figures.items)
    untyped = untyped || (i.type < TypePipe || i.type > TypeInOut);
  if (untyped) {
    out += "<h3>Items of no type</h3>\n<table class=\"items\">\n" +
           Head({"Item", "Upstream", "Downstream"});
    for (const ItemFigures& i : c.figures.items)
      if (i.type < TypePipe || i.type > TypeInOut)
        out += "<tr class=\"item-row\">" + Cell(i.name) + Cell(i.up) + Cell(i.dn) + "</tr>\n";
    out += "</tbody></table>\n";
  }
}

// Every row has seven cells: name and kind, then five figures or five blanks. A new column needs a
// heading, a figure and a higher count in EmptyCells.
void NodeTable(std::string& out, const ReportContent& c) {
  const OutputUnits& u = c.units;
  out += "<table class=\"nodes\">\n" +
         Head({"Node", "Kind", "Elevation [" + Sym(u.length) + "]",
               "Pressure [" + GaugeSymbol(u.pressure) + "]", "Head [" + Sym(u.length) + "]",
               "Net flow leaving [" + Sym(u.flow) + "]", "Imbalance [" + Sym(u.flow) + "]"});
  for (const NodeFigures& n : c.figures.nodes) {
    // Whether a node is interior or boundary is shown only after a solve, so an unsolved model
    // gets a blank kind instead of a default that looks like a finding.
    out += "<tr class=\"node-row\">" + Cell(n.name) +
           Cell(c.solved ? (n.interior ? "interior" : "boundary") : "");
    if (!c.solved) {
      out += EmptyCells(5) + "</tr>\n";
      continue;
    }
    out += NumberCell(n.elevation, 2) + NumberCell(n.pressure, 2) + NumberCell(n.headFt, 2) +
           NumberCell(n.netFlow, 2) + NumberCell(n.imbalance, 4) + "</tr>\n";
  }
  out += "</tbody></table>\n";
}

}  // namespace

std::string ReportHtml(const ReportContent& c) {
  std::string out;
  // The XHTML namespace and the self-closed meta tag below let the same text be read both as HTML
  // and as XML.
  out += "<!DOCTYPE html>\n<html xmlns=\"http://www.w3.org/1999/xhtml\" lang=\"en\">\n<head>\n";
  out += "<meta charset=\"utf-8\"/>\n";
  out += "<title>VORTA report: " + XmlText(c.modelName) + "</title>\n";
  out += "<style>" + std::string(StyleSheet) + "</style>\n</head>\n<body>\n";
  out += "<h1>VORTA report: " + XmlText(c.modelName) + "</h1>\n";
  // The table is opened only if some title has a text, since otherwise it would stand there with
  // an empty body.
  bool anyTitle = false;
  for (const auto& t : c.titles) anyTitle = anyTitle || !t.second.empty();
  if (anyTitle) {
    out += "<table class=\"titles\"><tbody>\n";
    for (const auto& [label, text] : c.titles)
      if (!text.empty()) out += "<tr><td>" + XmlText(label) + "</td>" + Cell(text) + "</tr>\n";
    out += "</tbody></table>\n";
  }

  const RunFigures& r = c.figures.run;
  const OutputUnits& u = c.units;
  out += "<section class=\"summary\">\n<h2>Run summary</h2>\n";
  for (const std::string& p : c.problems) out += "<p class=\"problem\">" + XmlText(p) + "</p>\n";
  out += "<table class=\"summary\"><tbody>\n";
  // Escapes both the label and the value, so callers pass plain text such as a liquid or node name
  // and must not escape it themselves.
  auto row = [&out](const std::string& label, const std::string& value) {
    out += "<tr><td>" + XmlText(label) + "</td><td>" + XmlText(value) + "</td></tr>\n";
  };
  // There are three outcomes: "not solved" is kept apart from a solve that ran but did not
  // converge, and only the latter has iterations and an imbalance to show.
  row("Converged", c.solved ? (r.converged ? "yes" : "no") : "not solved");
  if (c.solved) {
    row("Iterations", std::to_string(r.iterations));
    row("Largest imbalance",
        Number(r.maxImbalance, 4) + " " + Sym(u.flow) + " at node " + r.maxImbalanceNodeName);
    row("Tolerance", Number(r.tolerance, 4) + " " + Sym(u.flow));
  }
  row("Liquid", r.liquidName);
  row("Density", Number(r.density, 3) + " " + Sym(u.density));
  row("Viscosity", Number(r.viscosity, 3) + " " + Sym(u.viscosity));
  out += "</tbody></table>\n</section>\n";

  out += "<section class=\"picture\">\n<h2>Network</h2>\n";
  // Either the picture or the reason for its absence is written, so the section is not left
  // without an explanation.
  if (!c.networkSvg.empty())
    out += InlineSvg(c.networkSvg);
  else
    out += "<p class=\"problem\">" + XmlText(c.networkProblem) + "</p>\n";
  out += "</section>\n";

  if (!c.pumps.empty()) {
    out += "<section class=\"pumps\">\n<h2>Pump curves</h2>\n";
    for (const PumpPlotSection& p : c.pumps)
      out += "<div class=\"plot\">" + InlineSvg(p.svg) + "</div>\n";
    out += "</section>\n";
  }

  out += "<section class=\"items\">\n<h2>Items</h2>\n";
  ItemTables(out, c);
  out += "</section>\n<section class=\"nodes\">\n<h2>Nodes</h2>\n";
  NodeTable(out, c);
  out += "</section>\n";

  out += "<section class=\"findings\">\n<h2>Model check</h2>\n";
  if (c.findings.empty()) {
    out += "<p>No findings.</p>\n";
  } else {
    out += "<table class=\"findings\">\n" + Head({"Severity", "Code", "Item", "Node", "Finding"});
    // The severity name serves as the row's class as well as its text. The style sheet colours the
    // rows of class "error" and "warning", so renaming a severity also means changing the
    // selectors there.
    for (const Finding& f : c.findings)
      out += "<tr class=\"finding-row " + std::string(SeverityName(f.severity)) +
             "\"><td class=\"sev\">" + SeverityName(f.severity) + "</td>" + Cell(f.code) +
             Cell(f.item) + Cell(f.node) + Cell(f.text) + "</tr>\n";
    out += "</tbody></table>\n";
  }
  out += "</section>\n</body>\n</html>\n";
  return out;
}

}  // namespace vorta
