// F10: asks whether to end the program. "X" or "x" ends it (the prompt is closed and the screen
// cleared in the colour then current); any other line, the empty one included, closes every
// window and starts the whole program over from a fresh state. Never returns: it leaves by
// ProgramExit or ProgramRestart, which the top-level loop catches.
#pragma once

namespace vorta {

struct App;

[[noreturn]] void ExitPrompt(App& app);

// Clears the screen in the current text colour and ends the program (Exit, the F10 exit).
[[noreturn]] void ExitProgram(App& app);

}  // namespace vorta
