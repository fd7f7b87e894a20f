#include <ostream>

#include "batch/batch_commands.h"

namespace vorta {

int RunListCommand(const BatchOptions& options, std::ostream& out, std::ostream& err) {
  (void)options;
  (void)out;
  err << "vorta: list is not available yet\n";
  return 2;
}

}  // namespace vorta
