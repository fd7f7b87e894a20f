// `vorta solve NET.inp --csv PREFIX`: the results of a network as PREFIX-nodes.csv (a row per
// node in id order: name, kind, elevation, head, pressure, demand) and PREFIX-items.csv (a row
// per link: name, kind, up, dn, flow, velocity, head loss, status), written as the model files'
// CSV files are (batch/solve/solve_csv.h): RFC 4180 with CR LF, headings with their units
// ("head [ft]"), shortest round-trip numbers, both files atomically.
#pragma once

#include <string>
#include <vector>

#include "batch/solve/network_figures.h"
#include "core/hydraulics/solve.h"
#include "core/network/network.h"

namespace vorta {

std::string NetworkNodesCsv(const Network& net, const NetworkFigures& figures, char separator);
std::string NetworkItemsCsv(const Network& net, const NetworkFigures& figures,
                            const std::vector<hydraulics::LinkState>& status, char separator);

// Writes both files; false with `error` saying why (no file is then changed).
bool WriteNetworkCsv(const std::string& prefix, const Network& net, const NetworkFigures& figures,
                     const std::vector<hydraulics::LinkState>& status, char separator,
                     std::string& error);

}  // namespace vorta
