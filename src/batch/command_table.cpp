/*
 * Finds batch commands in a fixed table and attaches a chosen one to the command line parser. One
 * search wants the exact name, the other measures edit distance to suggest a command for a
 * mistyped name. Attaching a command calls the function in its row, which declares the options and
 * hands back the work to run after parsing. The span and pointers given out refer to the static
 * table, so they stay valid while the program runs.
 */
#include "batch/command_table.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "batch/check/check_command.h"
#include "batch/common/batch_commands.h"
#include "batch/interop/interop_commands.h"
#include "batch/pictures/picture_commands.h"
#include "batch/recovery/recover_command.h"
#include "batch/simulate/simulate_command.h"
#include "batch/study/sweep_command.h"

namespace vorta {
namespace {

// The size must equal the number of rows: too many rows do not compile, and too few leave entries
// with a null name, which the searches would then compare. Rows without a fourth value keep
// jsonErrors false.
const std::array<BatchCommand, 11> kCommands{{
    {"solve", "Load, compile and solve a model file", AddSolveOptions, true},
    {"list", "Print the input data listing of a model file", AddListOptions},
    {"check", "Review a model file: every fault, naming its item and node, and what to do",
     AddCheckOptions, true},
    {"sweep", "Solve a model for many cases (a grid of values or a case file), one CSV row each",
     AddSweepOptions},
    {"recover", "List the recovery files, or copy one to a model file", AddRecoverOptions},
    {"export", "Write a model file as an EPANET input file", AddExportOptions},
    {"import", "Read an EPANET input file into a model file", AddImportOptions},
    {"draw", "Draw the network with its results as an SVG picture", AddDrawOptions},
    {"plot", "Plot a pump's curve with its operating point as SVG", AddPlotOptions},
    {"report", "Write the results as one self-contained HTML report", AddReportOptions},
    {"simulate", "Simulate an EPANET network over time: tanks, patterns, controls, energy",
     AddSimulateOptions, true},
}};

// Edits from `a` to `b`: letters left out, added or changed, and two neighbours swapped (the
// optimal string alignment distance).
std::size_t EditDistance(std::string_view a, std::string_view b) {
  // d[i][j] is the distance between the first i letters of a and the first j of b; row and column
  // 0 stand for the empty text, at one edit a letter.
  std::vector<std::vector<std::size_t>> d(a.size() + 1, std::vector<std::size_t>(b.size() + 1));
  for (std::size_t i = 0; i <= a.size(); ++i) d[i][0] = i;
  for (std::size_t j = 0; j <= b.size(); ++j) d[0][j] = j;
  for (std::size_t i = 1; i <= a.size(); ++i)
    for (std::size_t j = 1; j <= b.size(); ++j) {
      const std::size_t change = a[i - 1] == b[j - 1] ? 0 : 1;
      d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + change});
      // Two swapped neighbours cost one edit instead of two changes: "sovle" against "solve" gives
      // 1.
      if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
        d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
    }
  return d[a.size()][b.size()];
}

}  // namespace

std::span<const BatchCommand> BatchCommands() { return kCommands; }

const BatchCommand* FindBatchCommand(std::string_view name) {
  for (const BatchCommand& c : BatchCommands())
    if (name == c.name) return &c;
  return nullptr;
}

const BatchCommand* NearestBatchCommand(std::string_view name) {
  const BatchCommand* nearest = nullptr;
  // One more than the largest distance accepted, because the test below is strict. Three letters
  // or more allow two edits; "ls" allows one, so "list", two edits away, is not offered; an empty
  // name matches nothing. On a tie the earlier row stays.
  std::size_t best = std::min<std::size_t>(3, name.size());
  for (const BatchCommand& c : BatchCommands()) {
    const std::size_t distance = EditDistance(name, c.name);
    if (distance < best) {
      best = distance;
      nearest = &c;
    }
  }
  return nearest;
}

CLI::App& AddBatchCommand(CLI::App& cli, const BatchCommand& command, CommandWork& run) {
  CLI::App& sub = *cli.add_subcommand(command.name, command.summary);
  // The option values are filled only by parsing, so run must not be called before that.
  run = command.addOptions(sub);
  return sub;
}

}  // namespace vorta
