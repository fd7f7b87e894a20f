// `--method linear|newton`: the solve method of every batch command that solves a model.
#pragma once

#include <CLI/CLI.hpp>

#include "batch/common/batch_commands.h"

namespace vorta {

// Adds --method to a command; the choice goes to options.method, and options.methodGiven is set
// when the option was given.
void AddMethodOption(CLI::App& command, BatchOptions& options);

}  // namespace vorta
