// `vorta solve NET.inp`: an EPANET network read, solved at time 0 by the engine
// (hydraulics::Solve) with the convergence options of its own [OPTIONS], and written as a
// readable table, the JSON document of schema 3 (--json) and the CSV files (--csv PREFIX), in
// US customary units or those asked for (--units, --flow-unit, --pressure-unit).
//
// Exit status: 0 converged; 1 the file's content is at fault (every fault listed, as
// "LINE N: [SECTION] ID: error NNN: TEXT") or the network cannot be solved (EPANET's error number
// and the node); 2 a usage error or a file that cannot be read; 3 not converged (results still
// written). Warnings go to standard error, once each.
#pragma once

#include <iosfwd>
#include <string>

#include "batch/common/batch_commands.h"
#include "platform/exit_status.h"

namespace vorta {

// True for a path ending in ".inp" (any letter case), or a file whose first section header
// (the first line that is neither blank nor a comment) names a section of EPANET's input files.
bool IsNetworkFile(const std::string& path);

ExitStatus RunNetworkSolveCommand(const BatchOptions& options, std::ostream& out,
                                  std::ostream& err);

}  // namespace vorta
