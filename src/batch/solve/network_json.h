// The JSON document of `vorta solve NET.inp --json`, schema 3:
//
//   {"schema": 3, "source": "epanet",
//    "units": {"elevation", "head", "pressure", "demand", "flow", "velocity", "head_loss"},
//    "converged": true, "iterations": 5, "relative_error": 1.2e-06, "warnings": ["..."],
//    "nodes": [{"name", "kind", "elevation", "head", "pressure", "demand"}, ...],
//    "items": [{"name", "kind", "up", "dn", "flow", "velocity", "head_loss", "status"}, ...]}
//
// Nodes and items in the network's id order; `up` and `dn` are the link's start and end nodes,
// its flow positive from `up` to `dn`. Numbers are the shortest text that reads back as the same
// double, null where not finite; names are UTF-8 (core of NameText).
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "batch/solve/network_figures.h"
#include "core/hydraulics/solve.h"
#include "core/network/network.h"
#include "core/status.h"

namespace vorta {

std::string NetworkJson(const Network& net, const hydraulics::SolveSummary& summary,
                        const NetworkFigures& figures,
                        const std::vector<hydraulics::LinkState>& status,
                        const std::vector<std::string>& warnings);
// The same document written to `out` as it is made, in pieces of 64 KB.
void WriteNetworkJson(std::ostream& out, const Network& net,
                      const hydraulics::SolveSummary& summary, const NetworkFigures& figures,
                      const std::vector<hydraulics::LinkState>& status,
                      const std::vector<std::string>& warnings);

// The document of a network that was not solved: {"schema": 3, "source": "epanet", "error":
// TEXT}, with "code" (EPANET's error number) when not 0, "node" when named, and "errors": the
// faults of the file (the reader's NetworkFault statuses), each {"line", "section", "id", "code",
// "text"}.
std::string NetworkJsonError(const std::string& text, int code, const std::string& node,
                             const std::vector<Status>& faults);

}  // namespace vorta
