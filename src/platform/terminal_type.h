// Whether the terminal description named by TERM can be found, asked before the screen library
// starts (which, given an unknown type, fails only after allocating what it never frees).
#pragma once

namespace vorta {

bool KnowsTerminalType(int fd);

// Whether that description can move the cursor to any cell (its "cup" capability). Without it
// (TERM=dumb, as in an editor's shell buffer) every window would be drawn as a run of text.
bool PlacesCursor(int fd);

}  // namespace vorta
