/*
 * Binds --quiet to options.quiet, which the code printing warnings must test.
 */
#include "batch/common/quiet_option.h"

namespace vorta {

void AddQuietOption(CLI::App& command, BatchOptions& options) {
  command.add_flag("--quiet", options.quiet, "Leave warnings out; errors are still said");
}

}  // namespace vorta
