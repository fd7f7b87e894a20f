// The standard line input: prints "? " at the cursor, then reads one line of typed characters,
// echoing each at the cursor in the current text colour (the colours of the window that was
// opened last). Backspace deletes the last character, Enter ends the line. Characters are kept
// exactly as typed (not upper-cased); extended keys and control characters other than
// Backspace and Enter are ignored. A character is refused with a beep once the cursor has reached
// the last screen column, so everything in the line stays visible and the cursor on the screen.
#pragma once

#include <string>

namespace vorta {

struct UiContext;

std::string InputLine(UiContext& ui);

}  // namespace vorta
