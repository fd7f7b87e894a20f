// `vorta simulate NET.inp`: the extended-period simulation of an EPANET network, written as a
// summary, one JSON document (--json) or CSV files (--csv PREFIX).
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "batch/common/command_work.h"

namespace CLI {
class App;
}

namespace vorta {

struct SimulateOptions {
  std::string network;
  std::string duration, hydraulicStep, reportStep;  // as typed: H, H:MM or H:MM:SS
  bool json = false;
  std::string csvPrefix;
  std::string units;                // "us" or "si"; empty: us
  std::vector<std::string> report;  // figures to write; empty: all
  bool quiet = false;
};

// Runs the command; the exit status as `vorta solve`'s (0 every step converged, 1 the network
// cannot be read or solved, 2 a usage error or unreadable file, 3 a step did not converge).
ExitStatus RunSimulateCommand(const SimulateOptions& options, std::ostream& out, std::ostream& err);

CommandWork AddSimulateOptions(CLI::App& command);

}  // namespace vorta
