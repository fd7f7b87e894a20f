// `--engineer`, `--project`, `--network` and `--other`: the report titles of a command that
// writes a printed or HTML report. They come as UTF-8 and go into the report in the PC character
// set, as typed ones do.
#pragma once

#include <iosfwd>

#include "batch/common/batch_commands.h"

namespace CLI {
class App;
}

namespace vorta {

void AddTitleOptions(CLI::App& command, BatchOptions& options);

// Turns the titles of `options` into the PC character set. False, with "vorta: a report title
// has at most 20 characters" on `err`, when one is longer (the limit counts characters, not
// bytes).
bool ConvertTitles(BatchOptions& options, std::ostream& err);

}  // namespace vorta
