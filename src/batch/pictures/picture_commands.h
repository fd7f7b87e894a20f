// The picture commands: `vorta draw MODEL` (the network as SVG), `vorta plot MODEL PUMP` (a
// pump's curve with its operating point) and `vorta report MODEL` (one self-contained HTML
// report).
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

struct PictureOptions {
  std::string output;      // -o FILE; standard output when empty
  std::string layout;      // --layout FILE: node positions
  bool noResults = false;  // --no-results: the topology only
  std::string pump;        // the pump `vorta plot` draws
  bool simulate = false;   // --simulate: `vorta report` of a network adds its run over time
};

// The options of `vorta draw`, `vorta plot` and `vorta report` on `command`, and their work.
CommandWork AddDrawOptions(CLI::App& command);
CommandWork AddPlotOptions(CLI::App& command);
CommandWork AddReportOptions(CLI::App& command);

// Exit status as for vorta solve: 0 drawn from a converged solve (or --no-results); 1 the model
// cannot be compiled or solved (what can be drawn is still written, its faults marked); 2 usage
// error or a file that cannot be read or written; 3 not converged (drawn with the last results).
ExitStatus RunDrawCommand(const BatchOptions& batch, const PictureOptions& options,
                          std::ostream& out, std::ostream& err);

// The pump `options.pump` of the model: statuses as for vorta draw; 2 also when the model has
// no such pump.
ExitStatus RunPlotCommand(const BatchOptions& batch, const PictureOptions& options,
                          std::ostream& out, std::ostream& err);

// One self-contained HTML report of the model: statuses as for vorta draw (the report is
// written whenever the model could be read; 2 also when its picture could not be laid out).
ExitStatus RunReportCommand(const BatchOptions& batch, const PictureOptions& options,
                            std::ostream& out, std::ostream& err);

}  // namespace vorta
