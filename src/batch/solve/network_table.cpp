/*
 * Lays out the results as one string: a line on how the solve ended, a table of nodes and a table
 * of links. Each table takes two passes, one to convert and measure the names, one to write the
 * rows. The node names and their width from the first table serve again for the Up and Dn columns
 * of the second. The figures are read by index, so their arrays must run in the order of the
 * network's nodes and links.
 */
#include "batch/solve/network_table.h"

#include <algorithm>
#include <cstddef>
#include <cstdio>

namespace vorta {
namespace {

// The width a UTF-8 text takes on a terminal, one column per character.
std::size_t Columns(const std::string& utf8) {
  // Bytes of the form 10xxxxxx continue a character and are not counted: "é" is two bytes, C3 A9,
  // and one column.
  std::size_t n = 0;
  for (const char c : utf8)
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++n;
  return n;
}

// Text longer than `width` is not cut; it pushes the rest of the row to the right.
void Pad(std::string& out, const std::string& text, std::size_t width) {
  out += text;
  for (std::size_t n = Columns(text); n < width; ++n) out += ' ';
}

// A figure right-aligned in `width` with `decimals` decimals.
void Figure(std::string& out, double value, int width, int decimals) {
  // The width is a minimum: 1866.17 in 10 columns gets three spaces before it, while a longer
  // number takes the room it needs, within the buffer.
  char buf[64];
  std::snprintf(buf, sizeof buf, "%*.*f", width, decimals, value);
  out += buf;
}

std::string Heading(const char* name, Unit unit) {
  return std::string(name) + " [" + std::string(InfoOf(unit).symbol) + "]";
}

// printf's own width counts bytes and would misplace a heading whose unit has a character such as
// "³", so the spaces are counted with Columns.
void Right(std::string& out, const std::string& text, std::size_t width) {
  for (std::size_t n = Columns(text); n < width; ++n) out += ' ';
  out += text;
}

const char* Ending(hydraulics::Termination t) {
  using hydraulics::Termination;
  // With no default, a compiler that warns about switches can point out an ending added later.
  switch (t) {
    case Termination::Converged: return "converged";
    case Termination::IterationLimit: return "not converged";
    case Termination::Unbalanced: return "unbalanced";
    case Termination::Singular: return "singular";
    case Termination::InvalidNetwork: return "not solved";
  }
  return "";
}

}  // namespace

std::string NetworkTable(const std::string& title, const Network& net,
                         const hydraulics::SolveSummary& summary, const NetworkFigures& f,
                         const std::vector<hydraulics::LinkState>& status) {
  std::string out;
  // An estimate that saves regrowing the string; 100 nodes and 120 links reserve 22,400 bytes. A
  // longer table still fits, as the string grows.
  out.reserve(200 + net.nodes.size() * 90 + net.links.size() * 110);
  char line[160];
  // The title stays out of this fixed buffer because its length has no bound.
  std::snprintf(line, sizeof line, ": %s in %d iterations, relative error %.3g\n\n",
                Ending(summary.termination), summary.iterations, summary.relativeError);
  out += title;
  out += line;

  const OutputUnits& u = f.units;
  std::vector<std::string> nodeNames(net.nodes.size());
  std::size_t nameWidth = 4;  // "Node", "Link"
  for (std::size_t i = 0; i < net.nodes.size(); ++i) {
    nodeNames[i] = NameText(net.nodes[i].name);
    nameWidth = std::max(nameWidth, Columns(nodeNames[i]));
  }
  const std::string nodeHeadings[] = {Heading("Elevation", u.length), Heading("Head", u.length),
                                      Heading("Pressure", u.pressure), Heading("Demand", u.flow)};
  out += "";
  Pad(out, "Node", nameWidth + 2);
  Pad(out, "Kind", 11);
  std::size_t widths[4];
  for (std::size_t c = 0; c < 4; ++c) {
    // As wide as the heading, but at least 10: "Elevation [ft]" gives 14, "Head [ft]" has 9
    // characters and gives 10.
    widths[c] = std::max<std::size_t>(Columns(nodeHeadings[c]), 10);
    out += "  ";
    Right(out, nodeHeadings[c], widths[c]);
  }
  out += '\n';
  for (std::size_t i = 0; i < net.nodes.size(); ++i) {
    // The widths of name and kind repeat those of the heading above; change both together or the
    // columns shift.
    Pad(out, nodeNames[i], nameWidth + 2);
    Pad(out, NodeKindName(net.nodes[i].kind), 11);
    // Must keep the order of nodeHeadings, since the column number picks both the value and its
    // width.
    const double v[] = {f.elevation[i], f.head[i], f.pressure[i], f.demand[i]};
    for (std::size_t c = 0; c < 4; ++c) {
      out += "  ";
      Figure(out, v[c], static_cast<int>(widths[c]), 2);
    }
    out += '\n';
  }

  out += '\n';
  std::size_t linkWidth = 4;
  std::vector<std::string> linkNames(net.links.size());
  for (std::size_t i = 0; i < net.links.size(); ++i) {
    linkNames[i] = NameText(net.links[i].name);
    linkWidth = std::max(linkWidth, Columns(linkNames[i]));
  }
  const std::string linkHeadings[] = {Heading("Flow", u.flow), Heading("Velocity", u.velocity),
                                      Heading("Head loss", u.length)};
  Pad(out, "Link", linkWidth + 2);
  Pad(out, "Kind", 6);
  Pad(out, "Up", nameWidth + 2);
  // No two extra spaces here, because the figure columns bring their own gap.
  Pad(out, "Dn", nameWidth);
  std::size_t linkWidths[3];
  for (std::size_t c = 0; c < 3; ++c) {
    linkWidths[c] = std::max<std::size_t>(Columns(linkHeadings[c]), 10);
    out += "  ";
    Right(out, linkHeadings[c], linkWidths[c]);
  }
  out += "  Status\n";
  for (std::size_t i = 0; i < net.links.size(); ++i) {
    const Link& l = net.links[i];
    Pad(out, linkNames[i], linkWidth + 2);
    Pad(out, LinkKindName(l), 6);
    // The link's ends are used as indexes into the node names, so both must be valid node ids.
    Pad(out, nodeNames[static_cast<std::size_t>(l.from)], nameWidth + 2);
    Pad(out, nodeNames[static_cast<std::size_t>(l.to)], nameWidth);
    const double v[] = {f.flow[i], f.velocity[i], f.headLoss[i]};
    // Head loss gets a third decimal: a loss of 0.004 would read 0.00 with two.
    const int decimals[] = {2, 2, 3};
    for (std::size_t c = 0; c < 3; ++c) {
      out += "  ";
      Figure(out, v[c], static_cast<int>(linkWidths[c]), decimals[c]);
    }
    out += "  ";
    // A link beyond the end of `status` is shown as open, so a short or empty vector is not read
    // out of range.
    out += i < status.size() ? LinkStateName(status[i]) : "open";
    out += '\n';
  }
  return out;
}

}  // namespace vorta
