// The work of one batch command once its options are parsed: bound to the values its options
// filled, it writes to `out` and `err` and gives the exit status. Each command's AddXOptions
// declares its options on a CLI11 command and returns its CommandWork (batch/command_table.h).
#pragma once

#include <functional>
#include <iosfwd>

#include "platform/exit_status.h"

namespace vorta {

using CommandWork = std::function<ExitStatus(std::ostream& out, std::ostream& err)>;

}  // namespace vorta
