#include "batch/solve/network_json.h"

#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdio>

namespace vorta {
namespace {

void Number(std::string& out, double value) {
  if (!std::isfinite(value)) {
    out += "null";
    return;
  }
  char buf[32];
  const std::to_chars_result r = std::to_chars(buf, buf + sizeof buf, value);
  out.append(buf, r.ptr);
}

// A UTF-8 text as a JSON string (NameText has made it well-formed, with no control characters;
// messages may hold line ends).
void Text(std::string& out, const std::string& utf8) {
  out += '"';
  for (const char c : utf8) {
    const unsigned char u = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (u < 0x20) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\u%04x", u);
      out += buf;
    } else {
      out += c;
    }
  }
  out += '"';
}

void Key(std::string& out, const char* key) {
  out += '"';
  out += key;
  out += "\": ";
}

void Header(std::string& out) { out += "{\n  \"schema\": 3,\n  \"source\": \"epanet\",\n"; }

}  // namespace

std::string NetworkJson(const Network& net, const hydraulics::SolveSummary& summary,
                        const NetworkFigures& f, const std::vector<hydraulics::LinkState>& status,
                        const std::vector<std::string>& warnings) {
  std::string out;
  out.reserve(200 + net.nodes.size() * 130 + net.links.size() * 170);
  Header(out);
  const OutputUnits& u = f.units;
  out += "  \"units\": {";
  const std::pair<const char*, Unit> units[] = {{"elevation", u.length},  {"head", u.length},
                                                {"pressure", u.pressure}, {"demand", u.flow},
                                                {"flow", u.flow},         {"velocity", u.velocity},
                                                {"head_loss", u.length}};
  for (std::size_t i = 0; i < std::size(units); ++i) {
    if (i > 0) out += ", ";
    Key(out, units[i].first);
    Text(out, std::string(InfoOf(units[i].second).symbol));
  }
  out += "},\n  ";
  Key(out, "converged");
  out += summary.termination == hydraulics::Termination::Converged ? "true" : "false";
  out += ",\n  ";
  Key(out, "iterations");
  out += std::to_string(summary.iterations);
  out += ",\n  ";
  Key(out, "relative_error");
  Number(out, summary.relativeError);
  out += ",\n  ";
  Key(out, "warnings");
  out += '[';
  for (std::size_t i = 0; i < warnings.size(); ++i) {
    out += i > 0 ? ",\n    " : "\n    ";
    Text(out, warnings[i]);
  }
  out += warnings.empty() ? "],\n  " : "\n  ],\n  ";
  Key(out, "nodes");
  out += '[';
  for (std::size_t i = 0; i < net.nodes.size(); ++i) {
    const NetworkNode& n = net.nodes[i];
    out += i > 0 ? ",\n    {" : "\n    {";
    Key(out, "name");
    Text(out, NameText(n.name));
    out += ", ";
    Key(out, "kind");
    Text(out, NodeKindName(n.kind));
    out += ", ";
    Key(out, "elevation");
    Number(out, f.elevation[i]);
    out += ", ";
    Key(out, "head");
    Number(out, f.head[i]);
    out += ", ";
    Key(out, "pressure");
    Number(out, f.pressure[i]);
    out += ", ";
    Key(out, "demand");
    Number(out, f.demand[i]);
    out += '}';
  }
  out += net.nodes.empty() ? "],\n  " : "\n  ],\n  ";
  Key(out, "items");
  out += '[';
  for (std::size_t i = 0; i < net.links.size(); ++i) {
    const Link& l = net.links[i];
    out += i > 0 ? ",\n    {" : "\n    {";
    Key(out, "name");
    Text(out, NameText(l.name));
    out += ", ";
    Key(out, "kind");
    Text(out, LinkKindName(l));
    out += ", ";
    Key(out, "up");
    Text(out, NameText(net.nodes[static_cast<std::size_t>(l.from)].name));
    out += ", ";
    Key(out, "dn");
    Text(out, NameText(net.nodes[static_cast<std::size_t>(l.to)].name));
    out += ", ";
    Key(out, "flow");
    Number(out, f.flow[i]);
    out += ", ";
    Key(out, "velocity");
    Number(out, f.velocity[i]);
    out += ", ";
    Key(out, "head_loss");
    Number(out, f.headLoss[i]);
    out += ", ";
    Key(out, "status");
    Text(out, i < status.size() ? LinkStateName(status[i]) : "open");
    out += '}';
  }
  out += net.links.empty() ? "]\n}\n" : "\n  ]\n}\n";
  return out;
}

std::string NetworkJsonError(const std::string& text, int code, const std::string& node,
                             const std::vector<Status>& faults) {
  std::string out;
  Header(out);
  out += "  ";
  Key(out, "error");
  Text(out, text);
  if (code != 0) {
    out += ",\n  ";
    Key(out, "code");
    out += std::to_string(code);
  }
  if (!node.empty()) {
    out += ",\n  ";
    Key(out, "node");
    Text(out, NameText(node));
  }
  if (!faults.empty()) {
    out += ",\n  ";
    Key(out, "errors");
    out += '[';
    for (std::size_t i = 0; i < faults.size(); ++i) {
      const Status& e = faults[i];
      out += i > 0 ? ",\n    {" : "\n    {";
      Key(out, "line");
      out += std::to_string(e.line);
      out += ", ";
      Key(out, "section");
      Text(out, e.part);
      out += ", ";
      Key(out, "id");
      Text(out, NameText(e.element));
      out += ", ";
      Key(out, "code");
      out += std::to_string(e.number);
      out += ", ";
      Key(out, "text");
      Text(out, NameText(e.text));
      out += '}';
    }
    out += "\n  ]";
  }
  out += "\n}\n";
  return out;
}

}  // namespace vorta
