// What `vorta sweep NET.inp` needs before its cases run: the network read (every fault of the
// file listed, as vorta solve lists them) and --set applied, each WHERE of --vary or the case
// file found among the network's fields, and the figures of --report (or the default: converged,
// iterations and every junction's pressure).
#pragma once

#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "batch/common/batch_commands.h"
#include "core/study/network_sweep.h"
#include "platform/exit_status.h"

namespace vorta {

// Reads options.model into `net` and applies --set. On failure says why on `err` and returns the
// exit status (1 for faults of the file's content, 2 for usage and unreadable files).
std::optional<ExitStatus> LoadSweepNetwork(const BatchOptions& options, Network& net,
                                           std::ostream& err);

// Adds the target `where` (as typed) to the plan; the message when it names nothing.
std::optional<std::string> AddNetworkTarget(NetworkSweepPlan& plan, const std::string& where);

// The figures --report names (each option may list several, comma-separated), or the default.
std::optional<std::string> NetworkReportFigures(const std::vector<std::string>& report,
                                                NetworkSweepPlan& plan);

}  // namespace vorta
