/*
 * Turns a network and its figures into two CSV texts, one for nodes and one for links, and hands
 * both to one atomic write. Heading rows go through Row, while data rows are appended field by
 * field to one string, without a vector per row. The figures are read by the same index as the
 * network's nodes and links, so they must have been made from that network.
 */
#include "batch/solve/network_csv.h"

#include <charconv>
#include <cmath>
#include <cstddef>

#include "batch/solve/solve_csv.h"
#include "core/files/atomic_files.h"

namespace vorta {
namespace {

constexpr const char* kRowEnd = "\r\n";

// A value that is not finite adds nothing: its field stays empty, and the separators around it
// keep the later columns in place.
void Number(std::string& out, double value) {
  if (!std::isfinite(value)) return;
  char buf[32];
  // The longest shortest-form double takes 24 characters (-2.2250738585072014e-308), so 32 bytes
  // suffice. to_chars adds no terminator; r.ptr marks the end.
  const std::to_chars_result r = std::to_chars(buf, buf + sizeof buf, value);
  out.append(buf, r.ptr);
}

std::string Heading(const char* name, Unit unit) {
  return std::string(name) + " [" + std::string(InfoOf(unit).symbol) + "]";
}

void Row(std::string& out, const std::vector<std::string>& fields, char separator) {
  for (std::size_t i = 0; i < fields.size(); ++i) {
    if (i > 0) out += separator;
    out += CsvField(fields[i], separator);
  }
  out += kRowEnd;
}

}  // namespace

std::string NetworkNodesCsv(const Network& net, const NetworkFigures& f, char separator) {
  const OutputUnits& u = f.units;
  std::string out;
  out.reserve(100 + net.nodes.size() * 80);
  Row(out,
      {"name", "kind", Heading("elevation", u.length), Heading("head", u.length),
       Heading("pressure", u.pressure), Heading("demand", u.flow)},
      separator);
  for (std::size_t i = 0; i < net.nodes.size(); ++i) {
    out += CsvField(NameText(net.nodes[i].name), separator);
    out += separator;
    out += NodeKindName(net.nodes[i].kind);
    // The order must match the headings above, since nothing else links a value to its column.
    for (const double v : {f.elevation[i], f.head[i], f.pressure[i], f.demand[i]}) {
      out += separator;
      Number(out, v);
    }
    out += kRowEnd;
  }
  return out;
}

std::string NetworkItemsCsv(const Network& net, const NetworkFigures& f,
                            const std::vector<hydraulics::LinkState>& status, char separator) {
  const OutputUnits& u = f.units;
  std::string out;
  out.reserve(100 + net.links.size() * 100);
  Row(out,
      {"name", "kind", "up", "dn", Heading("flow", u.flow), Heading("velocity", u.velocity),
       Heading("head loss", u.length), "status"},
      separator);
  for (std::size_t i = 0; i < net.links.size(); ++i) {
    const Link& l = net.links[i];
    out += CsvField(NameText(l.name), separator);
    out += separator;
    out += LinkKindName(l);
    out += separator;
    // Link ends are indexes into net.nodes and are not range-checked here.
    out += CsvField(NameText(net.nodes[static_cast<std::size_t>(l.from)].name), separator);
    out += separator;
    out += CsvField(NameText(net.nodes[static_cast<std::size_t>(l.to)].name), separator);
    for (const double v : {f.flow[i], f.velocity[i], f.headLoss[i]}) {
      out += separator;
      Number(out, v);
    }
    out += separator;
    // A link beyond the end of the statuses reads "open": with two statuses for three links, the
    // third does.
    out += i < status.size() ? LinkStateName(status[i]) : "open";
    out += kRowEnd;
  }
  return out;
}

bool WriteNetworkCsv(const std::string& prefix, const Network& net, const NetworkFigures& figures,
                     const std::vector<hydraulics::LinkState>& status, char separator,
                     std::string& error) {
  return WriteFilesAtomically(
      {{prefix + "-nodes.csv", NetworkNodesCsv(net, figures, separator)},
       {prefix + "-items.csv", NetworkItemsCsv(net, figures, status, separator)}},
      error);
}

}  // namespace vorta
