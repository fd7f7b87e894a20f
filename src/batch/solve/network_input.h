// The network a batch command names, read and edited by its --set settings before the command's
// own work: every fault of the file listed on the error stream, each setting applied in turn.
#pragma once

#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "core/network/network.h"
#include "platform/exit_status.h"

namespace vorta {

// Reads `path` into `net` and applies `settings` (--set NAME.FIELD=VALUE). On failure says why on
// `err` and returns the exit status: 1 for faults of the file's content (their count ends with
// `nothing`, e.g. "nothing drawn"), 2 for an unreadable file or a setting that does not apply.
std::optional<ExitStatus> ReadCommandNetwork(const std::string& path,
                                             const std::vector<std::string>& settings,
                                             const char* nothing, Network& net, std::ostream& err);

}  // namespace vorta
