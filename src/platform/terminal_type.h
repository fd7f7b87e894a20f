// Whether the terminal description named by TERM can be found, asked before the screen library
// starts (which, given an unknown type, fails only after allocating what it never frees).
#pragma once

namespace vorta {

bool KnowsTerminalType(int fd);

}  // namespace vorta
