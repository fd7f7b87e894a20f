// The EPANET exchange commands: `vorta export MODEL [-o FILE]` writes the model as an EPANET
// input file, `vorta import FILE.inp [-o MODEL]` reads one into a model file.
#pragma once

#include <iosfwd>
#include <string>

#include "batch/common/batch_commands.h"
#include "batch/common/command_work.h"
#include "platform/exit_status.h"

namespace CLI {
class App;
}

namespace vorta {

// Exit status of both: 0 written; 1 the network cannot be carried over (the model does not
// compile or solve, the .inp holds something VORTA cannot represent or is not valid EPANET
// input); 2 usage error, or a file that cannot be read or written.
//
// Export: `options.model` and the report titles as for `vorta solve`; `output` empty writes to
// `out`. Warnings and failures go to `err` as "vorta: TEXT".
ExitStatus RunExportCommand(const BatchOptions& options, const std::string& output,
                            std::ostream& out, std::ostream& err);

struct ImportOptions {
  std::string input;              // the .inp file
  std::string output;             // the model file; empty: standard output
  bool rename = false;            // shorten IDs longer than 10 characters instead of refusing them
  bool convertRoughness = false;  // H-W C or Manning n -> D-W roughness (epanet_import.h)
};

// Import: with `output` set and [COORDINATES] in the file, also writes the node positions as
// CSV (`name,x,y`) beside the model: NAME.layout.csv for a model NAME or NAME.EXT. The two are
// written together or neither is. A model whose file would not read back (a name or value the
// file format cannot hold) is refused with the line it came from, and nothing is written.
ExitStatus RunImportCommand(const ImportOptions& options, std::ostream& out, std::ostream& err);

// The options of `vorta export` and `vorta import` on `command`, and their work.
CommandWork AddExportOptions(CLI::App& command);
CommandWork AddImportOptions(CLI::App& command);

}  // namespace vorta
