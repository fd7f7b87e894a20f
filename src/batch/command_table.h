// The batch commands as one table, the way `vorta COMMAND` finds them: each with its name, the
// one line `vorta help` shows for it, the function that declares its options on a CLI11 command
// and returns its work, and how its usage errors are said. The program builds the options of the
// command named on its command line alone, so that a run pays for its own command only; the
// others are built for `vorta --help`.
//
// A new command is one row here, its AddXOptions beside its work (batch/<family>/), and its part
// of the README.
#pragma once

#include <span>
#include <string_view>

#include "batch/common/command_work.h"

namespace CLI {
class App;
}

namespace vorta {

struct BatchCommand {
  const char* name;
  const char* summary;
  CommandWork (*addOptions)(CLI::App& command);
  // A usage error with --json given is also written as the JSON error document of vorta solve.
  bool jsonErrors = false;
};

// Every command, in the order `vorta help` lists them.
std::span<const BatchCommand> BatchCommands();

// The command named `name`, or nullptr.
const BatchCommand* FindBatchCommand(std::string_view name);

// The command a mistyped `name` most likely meant: the one fewest edits away (a letter left out,
// added, changed, or two swapped), at most two edits and fewer than the name's length; nullptr
// when none is that near.
const BatchCommand* NearestBatchCommand(std::string_view name);

// Adds `command` to `cli` with its options; its work goes to `run`.
CLI::App& AddBatchCommand(CLI::App& cli, const BatchCommand& command, CommandWork& run);

}  // namespace vorta
