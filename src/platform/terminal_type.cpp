#include "platform/terminal_type.h"

// term.h defines a macro for every capability name; it is kept to this file.
#include <curses.h>
#include <term.h>

namespace vorta {

bool KnowsTerminalType(int fd) {
  int status = 0;
  if (setupterm(nullptr, fd, &status) != OK) return false;
  del_curterm(cur_term);
  return true;
}

}  // namespace vorta
