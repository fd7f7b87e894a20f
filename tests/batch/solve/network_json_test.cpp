// The JSON document of a network solve as it is written, against the text each of its parts
// must have: every number the shortest text of std::to_chars ("null" where not finite), every
// name NameText's, escaped for JSON; the same document whether written to a stream in pieces or
// made as one text, across the writer's 64 KB pieces (and a name longer than one).
#include "batch/solve/network_json.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

namespace vorta {
namespace {

std::string ShortestText(double v) {
  if (!std::isfinite(v)) return "null";
  char buf[64];
  return std::string(buf, std::to_chars(buf, buf + sizeof buf, v).ptr);
}

std::string JsonName(const std::string& bytes) {
  std::string out = "\"";
  for (const char c : NameText(bytes)) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + "\"";
}

TEST(NetworkJsonDocument, NumbersAndNamesAreWrittenExactlyInEveryPiece) {
  const double inf = std::numeric_limits<double>::infinity();
  // Whole numbers (the writer's short path, and those that to_chars writes otherwise: a
  // trailing zero, -0, 1e15 and above), fractions, tiny and huge values, and non-finite ones.
  const std::vector<double> values = {0.0,
                                      -0.0,
                                      7.0,
                                      -7.0,
                                      120.0,
                                      1e5,
                                      -25000.0,
                                      123456789012345.0,
                                      1e15,
                                      1e16,
                                      999999999999999.0,
                                      0.1,
                                      1.0 / 3,
                                      -2.5e-7,
                                      1e300,
                                      5e-324,
                                      std::nan(""),
                                      inf,
                                      -inf,
                                      242.27069447644357};
  const std::vector<std::string> names = {
      "J-1", "a \"quoted\" name", "back\\slash", "tab\there", "caf\xC3\xA9", "bad\xFFutf8", "x"};
  Network net;
  NetworkFigures f;
  const std::size_t nodes = 900;  // about 100 KB of document: more than one piece
  for (std::size_t i = 0; i < nodes; ++i) {
    NetworkNode n;
    n.name = names[i % names.size()] + std::to_string(i);
    if (i == 1) n.name = std::string(70000, 'N');  // a name longer than a piece
    n.kind = i + 1 == nodes ? NodeKind::Reservoir : NodeKind::Junction;
    net.nodes.push_back(n);
    f.elevation.push_back(values[i % values.size()]);
    f.head.push_back(values[(i + 1) % values.size()]);
    f.pressure.push_back(values[(i + 2) % values.size()]);
    f.demand.push_back(values[(i + 3) % values.size()]);
  }
  std::vector<hydraulics::LinkState> status;
  for (std::size_t k = 0; k + 1 < nodes; ++k) {
    Link l;
    l.name = names[(k + 3) % names.size()] + "L" + std::to_string(k);
    l.from = static_cast<ElementId>(k);
    l.to = static_cast<ElementId>(k + 1);
    net.links.push_back(l);
    f.flow.push_back(values[(k + 5) % values.size()]);
    f.velocity.push_back(values[(k + 6) % values.size()]);
    f.headLoss.push_back(values[(k + 7) % values.size()]);
    status.push_back(k % 3 == 0 ? hydraulics::LinkState::Closed : hydraulics::LinkState::Open);
  }
  hydraulics::SolveSummary summary;
  summary.termination = hydraulics::Termination::Converged;
  summary.iterations = 4;
  summary.relativeError = 1.25e-4;

  const std::string doc = NetworkJson(net, summary, f, status, {"a warning"});
  std::ostringstream streamed;
  WriteNetworkJson(streamed, net, summary, f, status, {"a warning"});
  EXPECT_EQ(streamed.str(), doc);
  ASSERT_GT(doc.size(), 65536u * 1.5);

  EXPECT_NE(doc.find("\"iterations\": 4,\n  \"relative_error\": 0.000125,\n"), std::string::npos);
  std::size_t at = doc.find("\"nodes\": [\n");
  ASSERT_NE(at, std::string::npos);
  for (std::size_t i = 0; i < nodes; ++i) {
    const std::string line = "{\"name\": " + JsonName(net.nodes[i].name) + ", \"kind\": \"" +
                             (i + 1 == nodes ? "reservoir" : "junction") +
                             "\", \"elevation\": " + ShortestText(f.elevation[i]) +
                             ", \"head\": " + ShortestText(f.head[i]) +
                             ", \"pressure\": " + ShortestText(f.pressure[i]) +
                             ", \"demand\": " + ShortestText(f.demand[i]) + "}";
    const std::size_t found = doc.find(line, at);
    ASSERT_EQ(found, doc.find('{', at)) << "node " << i << ": " << line;
    at = found + line.size();
  }
  for (std::size_t k = 0; k < net.links.size(); ++k) {
    const std::string line = "{\"name\": " + JsonName(net.links[k].name) +
                             ", \"kind\": \"pipe\", \"up\": " + JsonName(net.nodes[k].name) +
                             ", \"dn\": " + JsonName(net.nodes[k + 1].name) +
                             ", \"flow\": " + ShortestText(f.flow[k]) +
                             ", \"velocity\": " + ShortestText(f.velocity[k]) +
                             ", \"head_loss\": " + ShortestText(f.headLoss[k]) +
                             ", \"status\": \"" + (k % 3 == 0 ? "closed" : "open") + "\"}";
    const std::size_t found = doc.find(line, at);
    ASSERT_EQ(found, doc.find('{', at)) << "link " << k << ": " << line;
    at = found + line.size();
  }
  EXPECT_EQ(doc.substr(at), "\n  ]\n}\n");
}

}  // namespace
}  // namespace vorta
