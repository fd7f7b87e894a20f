/*
 * Walks the nodes once in table order, noting which node first stood on each point, and adds a
 * warning for each later node on a point already taken.
 */
#include "core/check/coordinate_checks.h"

#include <cstddef>
#include <map>
#include <string>
#include <utility>

#include <charconv>

namespace vorta {
namespace {

// The coordinate exactly, in its shortest form.
std::string Exact(double v) {
  char buf[32];
  // to_chars writes no terminating null, so the string is built up to `end`.
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
  return ec == std::errc() ? std::string(buf, end) : std::string("?");
}

}  // namespace

void CheckCoordinates(const Network& net, std::vector<Finding>& findings) {
  std::map<std::pair<double, double>, std::size_t> first;
  for (std::size_t i = 0; i < net.nodes.size(); ++i) {
    const NetworkNode& n = net.nodes[i];
    if (!n.hasCoordinates) continue;
    // emplace leaves an existing entry alone, so `at` stays with the first node: with A, B and C
    // on one point, B and C are both reported against A.
    auto [at, fresh] = first.emplace(std::make_pair(n.x, n.y), i);
    if (fresh) continue;
    const std::string& other = net.nodes[at->second].name;
    findings.push_back(NodeFinding(Severity::Warning, "duplicate-coordinates", n.name,
                                   "node " + n.name + " stands on the point (" + Exact(n.x) + ", " +
                                       Exact(n.y) + ") of node " + other +
                                       ", which hides one of them on the map; move it to where it "
                                       "is, or join the two if they are one node"));
  }
}

}  // namespace vorta
