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

bool PlacesCursor(int fd) {
  int status = 0;
  if (setupterm(nullptr, fd, &status) != OK) return false;
  const char* cup = tigetstr(const_cast<char*>("cup"));
  const bool places = cup != nullptr && cup != reinterpret_cast<char*>(-1) && *cup != '\0';
  del_curterm(cur_term);
  return places;
}

}  // namespace vorta
