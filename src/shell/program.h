// The top-level loop: one fresh App per start, started over on the F10 restart.
#pragma once

#include "app/app.h"

namespace vorta {

// Runs the interactive program on the console until it ends; returns the exit status.
int RunProgram(Console& console, const RunOptions& options);

}  // namespace vorta
