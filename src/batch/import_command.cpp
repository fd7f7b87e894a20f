// `vorta import FILE.inp [-o MODEL]` (written in the next step).
#include <ostream>

#include "batch/interop_commands.h"

namespace vorta {

int RunImportCommand(const ImportOptions&, std::ostream&, std::ostream& err) {
  err << "vorta: import is not available yet\n";
  return 2;
}

}  // namespace vorta
