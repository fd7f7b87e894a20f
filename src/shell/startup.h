// Start-up (and restart) sequence and the main loop.
#pragma once

namespace vorta {

struct App;

// Start-up on a fresh App (creating the App is the reset): the text colour, cursor, flags and
// menu selection set, the screen cleared, the title screen, the heading window and the function
// keys with their legend.
void Startup(App& app);
// Shows the main menu again and again; leaves only by ProgramExit or ProgramRestart.
[[noreturn]] void MainLoop(App& app);

}  // namespace vorta
