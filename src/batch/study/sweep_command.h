// `vorta sweep MODEL --vary WHERE=FROM:TO:N … | --cases FILE.csv [--report WHAT,…] [--threads N]
// [--shard K/N] [-o FILE.csv]`: many solves of one model, one CSV row per case in case order.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "batch/common/batch_commands.h"
#include "batch/common/command_work.h"
#include "platform/exit_status.h"

namespace CLI {
class App;
}

namespace vorta {

struct SweepOptions {
  BatchOptions batch;               // the model, --tolerance, --max-iterations, --set
  std::vector<std::string> vary;    // WHERE=FROM:TO:N, the grid of all combinations
  std::string cases;                // or a case file
  std::vector<std::string> report;  // WHAT names; each may hold several, comma-separated
  int threads = 0;                  // 0: one per core
  std::string shard;                // K/N, empty: every case; K > 1 writes no header line
  std::string output;               // empty: standard output
  bool progress = false;            // a progress line on standard error (set when it is a terminal)
};

// Adds the subcommand and its options to the command line.
CommandWork AddSweepOptions(CLI::App& command);

// Exit status: 0 every case converged; 3 some did not converge or could not be solved (their
// rows say why); 1 the model cannot be compiled; 2 usage error, a file that cannot be read or
// written.
ExitStatus RunSweepCommand(const SweepOptions& options, std::ostream& out, std::ostream& err);

}  // namespace vorta
