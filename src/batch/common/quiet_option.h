// `--quiet`: a batch command leaves its warnings out of standard error (the compile's notes of
// dead ends and the like); errors are still said.
#pragma once

#include <CLI/CLI.hpp>

#include "batch/common/batch_commands.h"

namespace vorta {

void AddQuietOption(CLI::App& command, BatchOptions& options);

}  // namespace vorta
