// The top-level loop: one fresh App per start, started over on the F10 restart. A run that ends
// or starts over while its model holds changes no model file has keeps that model in a recovery
// file first.
#pragma once

#include <string>
#include <vector>

#include "app/app.h"

namespace vorta {

// What the caller does once the console is closed: the lines for standard error (one for each
// recovery file written, or why one could not be), and the signal that asked for the end.
struct RunEnd {
  std::vector<std::string> notes;
  int signal = 0;
};

// Runs the interactive program on the console until it ends; returns the exit status.
int RunProgram(Console& console, const RunOptions& options, RunEnd* end = nullptr);

// After the console is closed: writes the notes to standard error as "vorta: NOTE" and, when a
// signal asked for the end, ends the process by that signal. Otherwise returns `status`.
int ReportRunEnd(const RunEnd& end, int status);

}  // namespace vorta
