// The exit status of the program, the same for every command, so that a script can act on it.
// What a fault is depends on the command: the README says it under each.
#pragma once

namespace vorta {

enum ExitStatus : int {
  ExitOk = 0,     // done: solved and converged, written, listed, no error found
  ExitFault = 1,  // the model or network is at fault: not compiled or solved, not representable
                  // in the other program, errors found by the check; no recovery file
  ExitUsage = 2,  // a usage error, or a file that cannot be read or written
  ExitNotConverged = 3,  // solved to the iteration limit without converging
};

}  // namespace vorta
