/*
 * Builds one self-contained HTML page from a NetworkReportContent: style, script and SVG pictures
 * are written inline. NetworkReportHtml first decides with Solved whether results can be read,
 * then wraps the content in a Figures that turns file values and solver results into the report's
 * units. The section functions each append to the same output string, in page order: summary,
 * worst tables, map, pictures over time, findings, full tables. Model text goes through XmlText on
 * its way in, while SVG and ready-made tables are inserted as markup. Without usable results the
 * worst tables are left out and result cells stay blank, so the page still describes the model.
 */
#include "core/pictures/network_report_html.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "core/network/file_unit_names.h"
#include "core/pictures/svg_text.h"
#include "core/units/unit_conversions.h"

namespace vorta {
namespace {

// Inserted unescaped between the style tags, so it must not contain the closing style tag. The
// class names here must match those written by the section functions. When printed, the map gets a
// page of its own, table rows are not split across pages, and column headings repeat on the pages
// a long table runs over.
constexpr const char* StyleSheet = R"(
body { font-family: "DejaVu Sans", Arial, sans-serif; font-size: 10pt; color: #000; margin: 16px; }
h1 { font-size: 16pt; margin: 0 0 6px 0; }
h2 { font-size: 12pt; margin: 18px 0 6px 0; border-bottom: 1px solid #999; }
h3 { font-size: 10.5pt; margin: 10px 0 4px 0; }
table { border-collapse: collapse; margin: 4px 0 10px 0; }
th, td { border: 1px solid #bbb; padding: 2px 6px; }
th { background: #eee; text-align: left; }
table.sortable th { cursor: pointer; }
td.n { text-align: right; font-family: "DejaVu Sans Mono", monospace; }
.summary td { border: none; padding: 1px 12px 1px 0; }
.problem { color: #b00000; font-weight: bold; }
.error td.sev { color: #b00000; font-weight: bold; }
.warning td.sev { color: #8a5a00; font-weight: bold; }
.worst { display: inline-block; vertical-align: top; margin-right: 18px; }
summary { cursor: pointer; font-weight: bold; margin: 6px 0; }
svg { max-width: 100%; height: auto; }
@page { size: A4; margin: 14mm; }
@media print {
  body { margin: 0; }
  section.picture { break-before: page; break-after: page; }
  tr { break-inside: avoid; page-break-inside: avoid; }
  thead { display: table-header-group; }
  h2 { break-after: avoid; page-break-after: avoid; }
}
)";

// Sorting by a click on a heading (numbers as numbers, a second click the other way), and every
// folded table unfolded for printing.
constexpr const char* Script = R"(
document.querySelectorAll('table.sortable').forEach(function (table) {
  table.querySelectorAll('th').forEach(function (th, col) {
    th.addEventListener('click', function () {
      var body = table.tBodies[0], rows = Array.prototype.slice.call(body.rows);
      var down = th.dataset.order !== 'up';
      th.dataset.order = down ? 'up' : 'down';
      rows.sort(function (a, b) {
        var x = a.cells[col].textContent, y = b.cells[col].textContent;
        var u = parseFloat(x), v = parseFloat(y);
        var c = (isNaN(u) || isNaN(v)) ? x.localeCompare(y) : u - v;
        return down ? c : -c;
      });
      rows.forEach(function (r) { body.appendChild(r); });
    });
  });
});
window.addEventListener('beforeprint', function () {
  document.querySelectorAll('details').forEach(function (d) { d.open = true; });
});
)";

std::string Sym(Unit u) { return std::string(InfoOf(u).symbol); }

// A NaN or infinity becomes an empty text, and the tables rely on this: they pass NAN for a cell
// that does not apply, and the number of decimals then has no effect.
std::string Num(double v, int decimals) { return std::isfinite(v) ? ShortNumber(v, decimals) : ""; }
std::string Cell(const std::string& text) { return "<td>" + XmlText(text) + "</td>"; }
std::string NumCell(double v, int decimals) {
  return "<td class=\"n\">" + Num(v, decimals) + "</td>";
}

// Leaves the table body open, so the caller must add the rows and then close both tbody and table.
// The sorting script moves the rows of the first tbody and leaves the headings in place.
std::string Head(const std::vector<std::string>& columns) {
  std::string s = "<thead><tr>";
  for (const std::string& c : columns) s += "<th>" + XmlText(c) + "</th>";
  return s + "</tr></thead>\n<tbody>\n";
}

const char* NodeKindWord(NodeKind k) {
  switch (k) {
    case NodeKind::Junction: return "junction";
    case NodeKind::Reservoir: return "reservoir";
    case NodeKind::Tank: return "tank";
  }
  // Reached only by a value that is none of the enumerators. With no default case in the switch,
  // compilers can warn when a new enumerator is not handled.
  return "";
}

// Tests pump and valve first, so any other kind is worded as a pipe; the check valve flag is
// looked at only there. A valve whose kind matches no case falls out of the inner switch and is
// called plainly a valve.
const char* LinkKindWord(const Link& l) {
  if (l.kind == LinkKind::Pump) return "pump";
  if (l.kind == LinkKind::Valve) {
    switch (l.valveKind) {
      case ValveKind::PRV: return "PRV";
      case ValveKind::PSV: return "PSV";
      case ValveKind::PBV: return "PBV";
      case ValveKind::FCV: return "FCV";
      case ValveKind::TCV: return "TCV";
      case ValveKind::GPV: return "GPV";
      case ValveKind::PCV: return "PCV";
    }
    return "valve";
  }
  return l.checkValve ? "pipe (CV)" : "pipe";
}

const char* StateWord(hydraulics::LinkState s) {
  switch (s) {
    case hydraulics::LinkState::Closed: return "closed";
    case hydraulics::LinkState::Open: return "open";
    case hydraulics::LinkState::Active: return "active";
    case hydraulics::LinkState::TempClosed: return "closed (cannot deliver)";
    case hydraulics::LinkState::Xhead: return "closed (cannot deliver head)";
    case hydraulics::LinkState::Xflow: return "open (cannot deliver flow)";
    case hydraulics::LinkState::Xpressure: return "open (cannot deliver pressure)";
  }
  return "";
}

const char* TerminationWord(hydraulics::Termination t) {
  switch (t) {
    case hydraulics::Termination::Converged: return "converged";
    case hydraulics::Termination::IterationLimit: return "not converged (trial limit)";
    case hydraulics::Termination::Unbalanced: return "not converged (unbalanced, continued)";
    case hydraulics::Termination::Singular: return "not solved (singular)";
    case hydraulics::Termination::InvalidNetwork: return "not solved";
  }
  return "";
}

// The figures of the page, every one in the report's units.
struct Figures {
  // These are references, so a Figures must not outlive the network and the units it was built
  // from. The solution pointer may be null: the length and diameter methods work without it, but
  // the methods that take an index read it unchecked and may be called only after Solved has
  // returned true.
  const Network& net;
  const hydraulics::Solution* s;
  const OutputUnits& u;
  bool fileUs;
  // File values to US first.
  double LengthUs(double v) const { return fileUs ? v : v / MetresPerFoot; }
  // Metric diameters are divided by 25.4 to get inches, as from millimetres: 254 becomes 10. US
  // files pass through unchanged.
  double DiameterUs(double v) const { return fileUs ? v : v / 25.4; }
  double Length(double fileValue) const { return FromUs(LengthUs(fileValue), u.length); }
  double Diameter(double fileValue) const { return FromUs(DiameterUs(fileValue), u.diameter); }
  // The third argument grows with the specific gravity of the liquid: at 0.8 it is 0.43329 * 0.8 =
  // 0.346632. It matters when the report gives pressure as a height of liquid.
  double Pressure(std::size_t i) const {
    return FromUs(s->pressure[i], u.pressure, 0.43329 * net.options.specificGravity);
  }
  double Head(std::size_t i) const { return FromUs(s->head[i], u.length); }
  double Demand(std::size_t i) const { return FromUs(s->demand[i], u.flow); }
  double Flow(std::size_t j) const { return FromUs(s->flow[j], u.flow); }
  double Velocity(std::size_t j) const { return FromUs(s->velocity[j], u.velocity); }
  double HeadLoss(std::size_t j) const { return FromUs(s->headLoss[j], u.length); }
  // Head loss per 1000 of the pipe's length, both in the report's length unit.
  double LossPer1000(std::size_t j) const {
    // The solver's head loss is in feet, so the length is brought to feet as well; the ratio is
    // then the same in any length unit and needs no conversion. A loss of 2 ft over 500 ft gives 4
    // per 1000. A length of zero gives NAN, which shows as a blank cell and ranks last among the
    // worst pipes.
    const double length = LengthUs(net.links[j].length);
    return length > 0 ? std::fabs(s->headLoss[j]) / length * 1000 : NAN;
  }
};

// True when there is a solution whose arrays cover all nodes and links, which is what makes the
// indexed reads in Figures valid. It does not ask whether the run converged: figures of an
// unconverged run are still shown, and the run row of the summary tells how it ended.
bool Solved(const NetworkReportContent& c) {
  const hydraulics::Solution* s = c.solution;
  return s && s->pressure.size() >= c.net->nodes.size() && s->head.size() >= c.net->nodes.size() &&
         s->demand.size() >= c.net->nodes.size() && s->flow.size() >= c.net->links.size() &&
         s->velocity.size() >= c.net->links.size() && s->headLoss.size() >= c.net->links.size() &&
         s->status.size() >= c.net->links.size();
}

// Works with or without results. The run's trials need only a solution, but the demand and
// pressure rows need `solved`, since they index its arrays.
void Summary(std::string& out, const NetworkReportContent& c, const Figures& f, bool solved) {
  const Network& net = *c.net;
  int reservoirs = 0, tanks = 0, pipes = 0, pumps = 0, valves = 0;
  for (const NetworkNode& n : net.nodes) {
    reservoirs += n.kind == NodeKind::Reservoir;
    tanks += n.kind == NodeKind::Tank;
  }
  for (const Link& l : net.links) {
    pipes += l.kind == LinkKind::Pipe;
    pumps += l.kind == LinkKind::Pump;
    valves += l.kind == LinkKind::Valve;
  }
  // Indexed by the numeric value of the head loss option, so the order here must stay that of the
  // enumerators, starting at 0.
  static constexpr const char* kLaws[] = {"Hazen-Williams", "Darcy-Weisbach", "Chezy-Manning"};
  auto row = [&out](const std::string& label, const std::string& value) {
    out += "<tr><td>" + XmlText(label) + "</td><td>" + XmlText(value) + "</td></tr>\n";
  };
  out += "<section class=\"summary\"><h2>Summary</h2>\n";
  for (const std::string& p : c.problems) out += "<p class=\"problem\">" + XmlText(p) + "</p>\n";
  out += "<table class=\"summary\">\n";
  row("network", std::to_string(net.junctionCount) + " junctions, " + std::to_string(reservoirs) +
                     " reservoirs, " + std::to_string(tanks) + " tanks; " + std::to_string(pipes) +
                     " pipes, " + std::to_string(pumps) + " pumps, " + std::to_string(valves) +
                     " valves");
  row("head loss", kLaws[static_cast<int>(net.options.headloss)]);
  row("run", c.solution ? TerminationWord(c.summary.termination) : "not solved");
  if (c.solution) {
    row("trials", std::to_string(c.summary.iterations));
    row("relative flow change", ShortNumber(c.summary.relativeError, 8));
  }
  if (solved) {
    double demand = 0;
    std::size_t low = 0, high = 0;
    // Relies on the junctions standing first in the node list, so indices below junctionCount are
    // junctions and the fixed-head nodes stay out of the sums and extremes. The strict comparisons
    // keep the earliest junction on a tie.
    for (std::size_t i = 0; i < static_cast<std::size_t>(net.junctionCount); ++i) {
      demand += f.Demand(i);
      if (f.Pressure(i) < f.Pressure(low)) low = i;
      if (f.Pressure(i) > f.Pressure(high)) high = i;
    }
    row("junction demand", Num(demand, 2) + " " + Sym(c.units.flow));
    // With no junctions, low and high would still be 0 and name a node that is not a junction, or
    // does not exist.
    if (net.junctionCount > 0) {
      row("lowest pressure",
          Num(f.Pressure(low), 2) + " " + Sym(c.units.pressure) + " at " + net.nodes[low].name);
      row("highest pressure",
          Num(f.Pressure(high), 2) + " " + Sym(c.units.pressure) + " at " + net.nodes[high].name);
    }
  }
  out += "</table></section>\n";
}

// Call only when Solved is true, since the sort keys read the solution. Each table sorts its own
// copy of the index list, so the lists of junctions and pipes serve two tables each.
void WorstTables(std::string& out, const NetworkReportContent& c, const Figures& f) {
  const Network& net = *c.net;
  const OutputUnits& u = c.units;
  std::vector<std::size_t> junctions(static_cast<std::size_t>(net.junctionCount));
  std::iota(junctions.begin(), junctions.end(), 0);
  std::vector<std::size_t> pipes;
  for (std::size_t j = 0; j < net.links.size(); ++j)
    if (net.links[j].kind == LinkKind::Pipe) pipes.push_back(j);

  auto nodeTable = [&](const char* title, bool lowest) {
    std::vector<std::size_t> order = junctions;
    // A stable sort keeps nodes of equal pressure in network order, so the same input gives the
    // same table.
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
      return lowest ? f.Pressure(a) < f.Pressure(b) : f.Pressure(a) > f.Pressure(b);
    });
    // The minimum keeps a short list at its own size; a plain resize would pad it with zeros and
    // list node 0 again.
    order.resize(std::min(order.size(), WorstListed));
    out += "<div class=\"worst\"><h3>" + std::string(title) + "</h3><table>" +
           Head({"junction", "pressure [" + Sym(u.pressure) + "]",
                 "elevation [" + Sym(u.length) + "]", "demand [" + Sym(u.flow) + "]"});
    for (std::size_t i : order)
      out += "<tr class=\"worst-node\">" + Cell(net.nodes[i].name) + NumCell(f.Pressure(i), 2) +
             NumCell(f.Length(net.nodes[i].elevation), 2) + NumCell(f.Demand(i), 2) + "</tr>\n";
    out += "</tbody></table></div>\n";
  };
  auto linkTable = [&](const char* title, bool velocity) {
    std::vector<std::size_t> order = pipes;
    // Both measures are magnitudes, so -1 puts a pipe without a finite value after all others:
    // keys of 4, NAN and 2.5 are listed as 4, 2.5, NAN. Comparing NAN directly would also break
    // the consistent ordering that the sort requires.
    auto key = [&](std::size_t j) {
      const double v = velocity ? std::fabs(f.Velocity(j)) : f.LossPer1000(j);
      return std::isfinite(v) ? v : -1.0;
    };
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return key(a) > key(b); });
    order.resize(std::min(order.size(), WorstListed));
    out += "<div class=\"worst\"><h3>" + std::string(title) + "</h3><table>" +
           Head({"pipe", "velocity [" + Sym(u.velocity) + "]",
                 "head loss per 1000 " + Sym(u.length) + " [" + Sym(u.length) + "]",
                 "flow [" + Sym(u.flow) + "]"});
    // Velocity is shown as a magnitude, as it was ranked, while the flow keeps its sign and so
    // still tells the direction.
    for (std::size_t j : order)
      out += "<tr class=\"worst-link\">" + Cell(net.links[j].name) +
             NumCell(std::fabs(f.Velocity(j)), 2) + NumCell(f.LossPer1000(j), 3) +
             NumCell(f.Flow(j), 2) + "</tr>\n";
    out += "</tbody></table></div>\n";
  };
  out += "<section class=\"worst-ten\"><h2>The worst nodes and links</h2>\n";
  nodeTable("Lowest pressures", true);
  nodeTable("Highest pressures", false);
  out += "<br/>\n";
  linkTable("Highest velocities", true);
  linkTable("Highest head losses", false);
  out += "</section>\n";
}

void Findings(std::string& out, const std::vector<Finding>& findings) {
  out += "<section class=\"findings\"><h2>Findings of the review</h2>\n";
  if (findings.empty()) {
    out += "<p>None.</p></section>\n";
    return;
  }
  out += "<table>" + Head({"severity", "code", "where", "what"});
  for (const Finding& f : findings) {
    // Gives "P1 at N2" for an item and a node, "P1" or "N2" for one alone, and below "network"
    // when neither is named.
    std::string where = f.hasItem ? f.item : "";
    if (f.hasNode) where += (where.empty() ? "" : " at ") + f.node;
    // The severity name serves as a class of the row as well as its text, and the style sheet
    // colours the severity cell by that class.
    out += "<tr class=\"finding-row " + std::string(SeverityName(f.severity)) +
           "\"><td class=\"sev\">" + SeverityName(f.severity) + "</td>" + Cell(f.code) +
           Cell(where.empty() ? "network" : where) + Cell(f.text) + "</tr>\n";
  }
  out += "</tbody></table></section>\n";
}

// A table of exactly FoldedTableRows rows still starts open; one more row folds it. `table` is
// finished markup and is inserted unescaped, whereas the title is escaped.
std::string Folded(const std::string& title, std::size_t rows, const std::string& table) {
  return std::string("<details") + (rows > FoldedTableRows ? "" : " open=\"open\"") + "><summary>" +
         XmlText(title) + " (" + std::to_string(rows) + ")</summary>\n" + table + "</details>\n";
}

void FullTables(std::string& out, const NetworkReportContent& c, const Figures& f, bool solved) {
  const Network& net = *c.net;
  const OutputUnits& u = c.units;
  // The class `sortable` is what the script looks for to make the headings clickable.
  std::string nodes =
      "<table class=\"sortable\">" +
      Head({"node", "kind", "elevation [" + Sym(u.length) + "]", "demand [" + Sym(u.flow) + "]",
            "head [" + Sym(u.length) + "]", "pressure [" + Sym(u.pressure) + "]"});
  for (std::size_t i = 0; i < net.nodes.size(); ++i) {
    const NetworkNode& n = net.nodes[i];
    nodes += "<tr class=\"node-row\">" + Cell(n.name) + Cell(NodeKindWord(n.kind)) +
             NumCell(f.Length(n.elevation), 2);
    // Both branches must add three cells, or the rows would no longer line up with the six
    // headings. Pressure is given for junctions only and left blank for reservoirs and tanks.
    if (solved)
      nodes += NumCell(f.Demand(i), 3) + NumCell(f.Head(i), 2) +
               (n.kind == NodeKind::Junction ? NumCell(f.Pressure(i), 2) : NumCell(NAN, 0));
    else
      nodes += NumCell(NAN, 0) + NumCell(NAN, 0) + NumCell(NAN, 0);
    nodes += "</tr>\n";
  }
  nodes += "</tbody></table>\n";
  std::string links =
      "<table class=\"sortable\">" +
      Head({"link", "kind", "from", "to", "length [" + Sym(u.length) + "]",
            "diameter [" + Sym(u.diameter) + "]", "flow [" + Sym(u.flow) + "]",
            "velocity [" + Sym(u.velocity) + "]", "head loss [" + Sym(u.length) + "]",
            "per 1000 " + Sym(u.length) + " [" + Sym(u.length) + "]", "status"});
  // The node count in the type of an index, for the range checks below: a link end that refers to
  // no node gives a blank cell instead of a read outside the list.
  const auto nn = static_cast<ElementId>(net.nodes.size());
  for (std::size_t j = 0; j < net.links.size(); ++j) {
    const Link& l = net.links[j];
    const bool pipe = l.kind == LinkKind::Pipe;
    // Length applies to pipes alone, diameter to pipes and valves; the others get a blank cell.
    links += "<tr class=\"link-row\">" + Cell(l.name) + Cell(LinkKindWord(l)) +
             Cell(l.from >= 0 && l.from < nn ? net.nodes[l.from].name : "") +
             Cell(l.to >= 0 && l.to < nn ? net.nodes[l.to].name : "") +
             NumCell(pipe ? f.Length(l.length) : NAN, 2) +
             NumCell(l.kind != LinkKind::Pump ? f.Diameter(l.diameter) : NAN, 2);
    // As with the nodes, both branches add the same number of cells, here five, to complete the
    // eleven columns. Velocity and loss per 1000 are given for pipes only, but flow, head loss and
    // status for all kinds of link.
    if (solved)
      links += NumCell(f.Flow(j), 3) + NumCell(pipe ? f.Velocity(j) : NAN, 3) +
               NumCell(f.HeadLoss(j), 3) + NumCell(pipe ? f.LossPer1000(j) : NAN, 3) +
               Cell(StateWord(c.solution->status[j]));
    else
      links += NumCell(NAN, 0) + NumCell(NAN, 0) + NumCell(NAN, 0) + NumCell(NAN, 0) + Cell("");
    links += "</tr>\n";
  }
  links += "</tbody></table>\n";
  out += "<section class=\"tables\"><h2>Nodes and links</h2>\n";
  out += Folded("Nodes", net.nodes.size(), nodes);
  out += Folded("Links", net.links.size(), links);
  out += "</section>\n";
}

}  // namespace

// Requires c.net to be set; c.solution may be null. The page is returned as a string and nothing
// is written to disk.
std::string NetworkReportHtml(const NetworkReportContent& c) {
  const Network& net = *c.net;
  const bool solved = Solved(c);
  const Figures f{net, c.solution, c.units, IsUsCustomary(net.options.flowUnits)};
  std::string out;
  out += "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\"/>\n<title>";
  out += XmlText(c.fileName) + " - network report</title>\n<style>" + StyleSheet +
         "</style></head>\n<body>\n";
  out += "<h1>" + XmlText(c.fileName) + "</h1>\n";
  if (!net.title.empty()) {
    std::string title = net.title;
    // A title of several lines is joined into one paragraph line.
    std::replace(title.begin(), title.end(), '\n', ' ');
    out += "<p class=\"title\">" + XmlText(title) + "</p>\n";
  }
  Summary(out, c, f, solved);
  if (solved) WorstTables(out, c, f);
  out += "<section class=\"picture\"><h2>Map</h2>\n";
  if (!c.mapSvg.empty()) {
    // Whatever stands before the svg element, such as an XML declaration, is dropped, because it
    // has no place inside an HTML body.
    const std::size_t start = c.mapSvg.find("<svg");
    if (start != std::string::npos) out += c.mapSvg.substr(start);
  } else {
    out += "<p class=\"problem\">" + XmlText(c.mapProblem) + "</p>\n";
  }
  out += "</section>\n";
  // The section appears when there is a picture or a note, so a simulation that gave only notes
  // still has them shown.
  if (!c.timeSeriesSvgs.empty() || !c.simulationNotes.empty()) {
    out += "<section class=\"over-time\"><h2>Over time</h2>\n";
    for (const std::string& note : c.simulationNotes)
      out += "<p class=\"problem\">" + XmlText(note) + "</p>\n";
    for (const std::string& svg : c.timeSeriesSvgs) {
      const std::size_t start = svg.find("<svg");
      if (start != std::string::npos) out += svg.substr(start);
    }
    out += "</section>\n";
  }
  Findings(out, c.findings);
  FullTables(out, c, f, solved);
  // The script looks up the tables as soon as it runs, so it has to come after them at the end of
  // the body; placed in the head it would find none.
  out += "<script>" + std::string(Script) + "</script>\n</body></html>\n";
  return out;
}

}  // namespace vorta
