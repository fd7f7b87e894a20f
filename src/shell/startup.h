// Start-up (and restart) sequence, the title screen, the main loop and the program's end.
#pragma once

namespace vorta {

struct App;

// Steps 2 to 11 of start-up on a fresh App (step 1, the reset, is creating the App).
void Startup(App& app);
void ShowTitleScreen(App& app);
// Shows the main menu again and again; leaves only by ProgramExit or ProgramRestart.
[[noreturn]] void MainLoop(App& app);
// Clears the screen in the current text colour and ends the program.
[[noreturn]] void ExitProgram(App& app);

}  // namespace vorta
